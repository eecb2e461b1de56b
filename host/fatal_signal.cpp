#include "host/fatal_signal.hpp"

#include <array>
#include <atomic>
#include <cstddef>

namespace host {

namespace {

// A signal handler reaches only static data, so the list is a fixed table of
// lock-free slots: a handler never sees a half-written entry.
constexpr size_t kRestorerLimit = 8;
std::array<std::atomic<FatalSignalRestorer>, kRestorerLimit> g_restorers{};
static_assert(std::atomic<FatalSignalRestorer>::is_always_lock_free);

}  // namespace

bool AddFatalSignalRestorer(FatalSignalRestorer restorer) {
  for (auto& slot : g_restorers) {
    FatalSignalRestorer expected = nullptr;
    if (slot.compare_exchange_strong(expected, restorer) || expected == restorer) return true;
  }
  return false;
}

void RunFatalSignalRestorers() {
  for (auto& slot : g_restorers) {
    if (FatalSignalRestorer restorer = slot.load()) restorer();
  }
}

}  // namespace host
