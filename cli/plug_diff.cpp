/*
 * Compares two code plugs in two passes, fields first and bytes second. Field groups of both sides
 * are matched by name, and what differs goes out as field changes or as groups that one side
 * lacks, while the names of those groups are collected. The byte pass then builds a cover map for
 * each area from the groups of both sides and lists the differing bytes that no group with a
 * reported difference accounts for. The field pass has to finish first, because the cover map
 * depends on its list of names.
 */
#include "cli/plug_diff.hpp"

#include <algorithm>
#include <span>

namespace {

const FieldGroup* FindGroup(const std::vector<FieldGroup>& groups, const std::string& name) {
  for (const FieldGroup& group : groups) {
    if (group.name == name) return &group;
  }
  return nullptr;
}

const PlugField* FindField(const FieldGroup& group, const std::string& name) {
  for (const PlugField& field : group.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// The fields of a and b that differ, a's order first, then b's own.
bool CompareFields(const FieldGroup& a, const FieldGroup& b, std::vector<FieldChange>& changes) {
  bool changed = false;
  for (const PlugField& field : a.fields) {
    const PlugField* other = FindField(b, field.name);
    // Equal text counts as no difference even where the raw bytes differ; the byte pass picks
    // those up. A field that b lacks goes on to be reported as "(none)".
    if (other != nullptr && other->value == field.value) continue;
    changes.push_back({a.name, field.name, field.value, other ? other->value : "(none)"});
    changed = true;
  }
  for (const PlugField& field : b.fields) {
    if (FindField(a, field.name) != nullptr) continue;
    changes.push_back({a.name, field.name, "(none)", field.value});
    changed = true;
  }
  return changed;
}

std::span<const uint8_t> AreaBytes(const CodePlug& plug, PlugArea area) {
  switch (area) {
    case PlugArea::SignallingBoard:
      return plug.SignallingBoardImage;
    case PlugArea::EncryptionBoard:
      return plug.EncryptionBoardImage;
    case PlugArea::Image:
      break;
  }
  return plug.image;
}

// How a byte stands: covered by no group, by groups none of whose fields
// differ, or by a group that shows a difference.
enum class Cover : uint8_t { None, Quiet, Shown };

// Shown overwrites anything and Quiet fills only None, so the order of the groups does not matter.
// A byte shared by two groups drops out of the byte list as soon as one of them shows a change.
void MarkCover(const std::vector<FieldGroup>& groups, PlugArea area,
               const std::vector<std::string>& changed, std::vector<Cover>& cover) {
  for (const FieldGroup& group : groups) {
    const bool shown = std::find(changed.begin(), changed.end(), group.name) != changed.end();
    for (const ByteSpan& span : group.bytes) {
      if (span.area != area) continue;
      // Clamped to the cover at both ends: a span with first -2 and count 5 marks bytes 0 to 2.
      for (int i = std::max(span.first, 0);
           i < span.first + span.count && i < static_cast<int>(cover.size()); ++i) {
        Cover& c = cover[static_cast<size_t>(i)];
        if (shown) {
          c = Cover::Shown;
        } else if (c == Cover::None) {
          c = Cover::Quiet;
        }
      }
    }
  }
}

}  // namespace

const char* AreaName(PlugArea area) {
  switch (area) {
    case PlugArea::SignallingBoard:
      return "SignallingBoardImage";
    case PlugArea::EncryptionBoard:
      return "EncryptionBoardImage";
    case PlugArea::Image:
      break;
  }
  return "image";
}

PlugDiff DiffPlugs(const CodePlug& a, const CodePlug& b, const CodeTables& codes) {
  const std::vector<FieldGroup> groups_a = DecodePlugFields(a, codes);
  const std::vector<FieldGroup> groups_b = DecodePlugFields(b, codes);
  PlugDiff diff;
  std::vector<std::string> changed;
  for (const FieldGroup& group : groups_a) {
    const FieldGroup* other = FindGroup(groups_b, group.name);
    if (other == nullptr) {
      diff.groups.push_back({group.name, true});
      // A group that one side lacks counts as changed, so its bytes are not listed again one by
      // one.
      changed.push_back(group.name);
    } else if (CompareFields(group, *other, diff.fields)) {
      changed.push_back(group.name);
    }
  }
  for (const FieldGroup& group : groups_b) {
    if (FindGroup(groups_a, group.name) != nullptr) continue;
    diff.groups.push_back({group.name, false});
    changed.push_back(group.name);
  }

  for (const PlugArea area :
       {PlugArea::Image, PlugArea::SignallingBoard, PlugArea::EncryptionBoard}) {
    const std::span<const uint8_t> bytes_a = AreaBytes(a, area);
    const std::span<const uint8_t> bytes_b = AreaBytes(b, area);
    std::vector<Cover> cover(bytes_a.size(), Cover::None);
    MarkCover(groups_a, area, changed, cover);
    MarkCover(groups_b, area, changed, cover);
    // Points into diff.bytes and is taken anew after each push_back, which may move the runs.
    // Starting at null keeps a run from crossing into the next area.
    ByteRun* run = nullptr;
    for (size_t i = 0; i < bytes_a.size(); ++i) {
      const bool listed = bytes_a[i] != bytes_b[i] && cover[i] != Cover::Shown;
      if (!listed) {
        run = nullptr;
        continue;
      }
      const bool covered = cover[i] == Cover::Quiet;
      const int offset = static_cast<int>(i);
      // Names come from a, whose layout the offsets are read in.
      std::string name = PlugByteName(a, area, offset);
      // A change of standing splits a run: differing bytes 10 and 11 under Quiet and 12 under None
      // give two runs, 10 to 11 and 12 alone.
      if (run == nullptr || run->covered != covered) {
        diff.bytes.push_back({area, offset, {}, {}, name, {}, covered});
        run = &diff.bytes.back();
      }
      run->a.push_back(bytes_a[i]);
      run->b.push_back(bytes_b[i]);
      run->last_name = std::move(name);
    }
  }
  return diff;
}
