#pragma once
// Scan plans for the tests of the repair rule and the scan list editor:
// written the way a technician reads them, printed the same way when an
// expectation fails.

#include <ostream>
#include <vector>

#include "radio/model/mode_table.hpp"

// Priority one, priority two, the NP-list members and the three
// operator-select flags.
inline ScanPlan MakePlan(int p1, int p2, const std::vector<int>& np, bool p1_select = false,
                         bool p2_select = false, bool np_select = false) {
  ScanPlan plan;
  plan.PriorityOne = p1;
  plan.PriorityTwo = p2;
  for (int member : np) plan.SetOnNpList(member, true);
  plan.PriorityOneSelect = p1_select;
  plan.PriorityTwoSelect = p2_select;
  plan.NpListSelect = np_select;
  return plan;
}

// "P1 3 P2 0 NP {4 5} select P1" as GoogleTest shows a plan.
inline void PrintTo(const ScanPlan& plan, std::ostream* out) {
  *out << "P1 " << plan.PriorityOne << " P2 " << plan.PriorityTwo << " NP {";
  const char* gap = "";
  for (int member = 1; member <= kScanListModes; ++member) {
    if (plan.OnNpList(member)) {
      *out << gap << member;
      gap = " ";
    }
  }
  *out << "}";
  if (plan.PriorityOneSelect || plan.PriorityTwoSelect || plan.NpListSelect) {
    *out << " select" << (plan.PriorityOneSelect ? " P1" : "")
         << (plan.PriorityTwoSelect ? " P2" : "") << (plan.NpListSelect ? " NP" : "");
  }
}
