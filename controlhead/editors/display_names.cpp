/*
 * Converts the name categories between the image and a DisplayNames object and keeps the rules for
 * their counts. In the image a directory record gives the count of a category and a pointer to its
 * names, which lie in one memory shared by the categories. DecodeNames finds the records, then
 * LoadNameLists checks them and copies the text; PackNames goes the other way and lays out memory
 * and directory anew. ChangeNameCount and FreeNameSpace work on the counts without looking at the
 * stored names, and the print routines build report lines from the same object.
 */
#include "controlhead/editors/display_names.hpp"

#include <algorithm>
#include <span>

#include "common/files/item_list.hpp"

namespace map = ControlHeadMap;

namespace {

using CategoryIds = std::array<uint8_t, 4>;

// What stores and prints each category: its directory identifier (bytes
// 0-3), entry size, working list size and report texts.
struct NameCategory {
  // PackNames writes all four bytes, but DecodeNames compares only the first two, so these must
  // differ between categories. The first alone is not enough: 0x09 and 0x0B each occur twice.
  CategoryIds ids;
  int entry_size;
  // LoadNameLists gives the list this length, so it also bounds the count, whatever limit the
  // image has.
  int work_list;
  std::string_view count_label;  // empty: no count line
  std::string_view title;
  std::string_view heading;
};

// The row order is also the order of the names in memory, as PackNames walks the categories from 0
// upwards.
constexpr NameCategory kCategories[kNameCategories] = {
    {{0x01, 0x01, 0x0B, 0x01},
     11,
     128,
     "NUMBER OF MODE NAMES......................",
     "MODE NAMES",
     "Name #    Mode Name     "},
    {{0x03, 0x01, 0x0B, 0x01},
     11,
     16,
     "NUMBER OF OPERATOR SELECT MPL NAMES.......",
     "OPERATOR SELECT MPL NAMES",
     "Name #    MPL Name      "},
    {{0x09, 0x01, 0x0B, 0x01},
     11,
     2,
     "NUMBER OF FF VOXSHROUD CODE/KEY NAMES.....",
     "FF VOXSHROUD CODE/KEY NAMES",
     "Name #    Code/Key Name "},
    {{0x0B, 0x01, 0x0B, 0x01},
     11,
     20,
     "NUMBER OF MESSAGE NAMES...................",
     "MESSAGE NAMES",
     "Name #    Message       "},
    {{0x0A, 0x01, 0x0B, 0x01},
     11,
     20,
     "NUMBER OF STATUS NAMES....................",
     "STATUS NAMES",
     "Name #    Status        "},
    {{0x0C, 0x02, 0xFF, 0x04},
     15,
     63,
     "NUMBER OF VKD-600 UNIT NAMES..............",
     "VKD-600 UNIT NAMES AND ID",
     "Name #     ID    Unit Name "},
    {{0x0B, 0x15, 0x0B, 0x01},
     11,
     9,
     "NUMBER OF VKD-1200 UNIT NAMES.............",
     "VKD-1200 UNIT NAMES",
     "Name #    Unit Name "},
    {{0x0E, 0x02, 0x0B, 0x01},
     11,
     9,
     "NUMBER OF TELEPHONE INTERCONNECT NAMES....",
     "TELEPHONE INTERCONNECT NAMES",
     "Name #    Phone Name    "},
    {{0x0F, 0x02, 0x0B, 0x01},
     11,
     9,
     "NUMBER OF DTMF UNIT NAMES.................",
     "DTMF UNIT NAMES",
     "Name #    DTMF Unit Name"},
    {{0x14, 0x01, 0x0B, 0x01},
     11,
     16,
     "NUMBER OF SINGLE TONE NAMES...............",
     "SINGLE TONE NAMES",
     "Name #    Single Tone Name"},
    {{0x05, 0x02, 0x0B, 0x01}, 11, 1, "", "F/R REMOTE NAME", "Name #    F/R Remote Name"},
    {{0x09, 0x05, 0x0B, 0x01},
     11,
     16,
     "NUMBER OF ADV VOXSHROUD CODE/KEY NAMES....",
     "ADV VOXSHROUD CODE/KEY NAMES",
     "Name #   Code/Key Name "},
};

// Mode names are announced by three directory records.
constexpr CategoryIds kModeNameRecords[] = {
    {0x01, 0x01, 0x0B, 0x01},
    {0x02, 0x01, 0x0B, 0x01},
    {0x01, 0x0C, 0x0B, 0x01},
};

const NameCategory& CategoryOf(int category) {
  return kCategories[category];
}

size_t Index(int category) {
  return static_cast<size_t>(category);
}

// The first offset after the name memory: a name may end here but not reach beyond.
int NameMemoryEnd(const ControlHeadImage& image) {
  return image.NameMemoryStart + image.NameMemorySize;
}

bool AllBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

// A byte of a name as the printer gets it: control codes and bytes above
// the ASCII range print as blanks.
char Printable(char ch) {
  const auto byte = static_cast<uint8_t>(ch);
  return byte >= 0x20 && byte < 0x7F ? ch : ' ';
}

}  // namespace

int NameEntrySize(int category) {
  return CategoryOf(category).entry_size;
}

int NameCountLimit(const ControlHeadImage& image, int category) {
  return std::min(image.NameLimits[Index(category)], CategoryOf(category).work_list);
}

// Takes counts and pointers as the directory has them, without checking them, so LoadNameLists
// must run before they are used. A category without a record gets 0 for both.
void DecodeNames(const ControlHeadImage& image, DisplayNames& names) {
  for (int c = 0; c < kNameCategories; ++c) {
    const CategoryIds& ids = CategoryOf(c).ids;
    names.counts[Index(c)] = 0;
    names.pointers[Index(c)] = 0;
    for (int n = 1; n <= NameRecordsInImage(image); ++n) {
      NameCategoryRecord record;
      if (!ReadNameCategoryRecord(image, n, record)) break;
      if (record[0] != ids[0] || record[1] != ids[1]) continue;
      names.counts[Index(c)] = record[map::NameCategoryCount];
      names.pointers[Index(c)] = SectionPointerOffset(record[map::NameCategoryPointer],
                                                      record[map::NameCategoryPointer + 1]);
      // The first matching record wins. Of the three mode name records only the one starting 0x01,
      // 0x01 matches, so mode names are not counted three times.
      break;
    }
  }
}

void LoadNameLists(const ControlHeadImage& image, DisplayNames& names) {
  // Bytes of name memory not yet claimed by earlier categories. Records may each be in range and
  // still overlap; this budget keeps the sum of the counts within the memory, so FreeNameSpace
  // does not start out negative.
  int room = image.NameMemorySize;
  for (int c = 0; c < kNameCategories; ++c) {
    const int size = NameEntrySize(c);
    auto& list = names.lists[Index(c)];
    list.assign(static_cast<size_t>(CategoryOf(c).work_list),
                std::string(static_cast<size_t>(size), ' '));
    // std::clamp needs an upper bound of at least 0, so the image's limits must not be negative.
    int count = std::clamp(names.counts[Index(c)], 0, NameCountLimit(image, c));
    // The first name lies one entry after the pointer; every name must lie
    // inside the name memory, and all categories together must fit it.
    const int first = names.pointers[Index(c)] + size;
    // A range that leaves the name memory drops the whole category, not just the names outside it.
    if (count > 0 &&
        (first < image.NameMemoryStart || first + count * size > NameMemoryEnd(image))) {
      count = 0;
    }
    count = std::min(count, room / size);
    for (int k = 0; k < count; ++k) {
      const auto from = image.bytes.begin() + first + k * size;
      list[static_cast<size_t>(k)].assign(from, from + size);
    }
    room -= count * size;
    names.counts[Index(c)] = count;
  }
}

// The directory is left alone. Names still wanted must have been loaded before this call.
void ClearNameMemory(ControlHeadImage& image) {
  std::fill_n(image.bytes.begin() + image.NameMemoryStart, image.NameMemorySize, 0);
}

// Lays the names out without gaps in category order. With two mode names and one MPL name from
// start S, the mode names take S to S + 21 and the MPL name begins at S + 22.
void PackNames(ControlHeadImage& image, const DisplayNames& names) {
  int p = image.NameMemoryStart;
  int record = 0;
  const int directory = NameRecordsInImage(image);
  for (int c = 0; c < kNameCategories; ++c) {
    const int size = NameEntrySize(c);
    const int count = std::min(names.counts[Index(c)], (NameMemoryEnd(image) - p) / size);
    if (count <= 0) continue;
    const std::span<const CategoryIds> ids =
        c == ModeNames ? std::span<const CategoryIds>(kModeNameRecords)
                       : std::span<const CategoryIds>(&CategoryOf(c).ids, 1);
    // A category is announced completely or not at all. Mode names need three free records, and
    // when they do not fit, no text is written and p stays put for the next category.
    if (record + static_cast<int>(ids.size()) > directory) continue;
    for (const CategoryIds& id : ids) {
      NameCategoryRecord stored{};
      std::copy(id.begin(), id.end(), stored.begin());
      stored[map::NameCategoryCount] = static_cast<uint8_t>(count);
      // The pointer lies one entry before the first name, matching the size that LoadNameLists
      // adds back. It is stored high byte first, and all three mode name records share it.
      const uint16_t pointer = SectionPointerWord(p - size);
      stored[map::NameCategoryPointer] = static_cast<uint8_t>(pointer >> 8);
      stored[map::NameCategoryPointer + 1] = static_cast<uint8_t>(pointer & 0xFF);
      WriteNameCategoryRecord(image, ++record, stored);
    }
    const auto& list = names.lists[Index(c)];
    for (int k = 0; k < count && k < static_cast<int>(list.size()); ++k) {
      std::copy_n(list[static_cast<size_t>(k)].begin(), size, image.bytes.begin() + p);
      p += size;
    }
  }
  // Records left from an earlier layout would still announce old counts and pointers, so the rest
  // of the directory is zeroed.
  for (int n = record + 1; n <= image.NameDirectoryRecords; ++n) {
    WriteNameCategoryRecord(image, n, NameCategoryRecord{});
  }
}

int FreeNameSpace(const ControlHeadImage& image, const DisplayNames& names) {
  int used = 0;
  for (int c = 0; c < kNameCategories; ++c) used += names.counts[Index(c)] * NameEntrySize(c);
  return image.NameMemorySize - used;
}

// Above 100 bytes, and below 0, the text is empty and no warning is shown.
std::string_view NameSpaceWarning(int free_space) {
  if (free_space >= 16 && free_space <= 100) return "Warning : Name memory space is almost full.";
  if (free_space >= 12 && free_space <= 15) {
    return "Name memory space is almost full. VKD unit names will not fit.";
  }
  if (free_space >= 0 && free_space <= 11) return "Name memory space is full.";
  return {};
}

std::string_view ChangeNameCount(const ControlHeadImage& image, DisplayNames& names, int category,
                                 bool increment) {
  int& count = names.counts[Index(category)];
  // The two VKD categories exclude each other. If an image brings both, the one stepped first
  // drops to 0, after which the other can be changed normally.
  if (category == Vkd600Names && names.counts[Vkd1200Names] != 0) {
    count = 0;
    return "VKD600 is incompatible with VKD1200.";
  }
  if (category == Vkd1200Names && names.counts[Vkd600Names] != 0) {
    count = 0;
    return "VKD1200 is incompatible with VKD600.";
  }
  const int limit = NameCountLimit(image, category);
  const int size = NameEntrySize(category);
  const int free_space = FreeNameSpace(image, names);
  if (increment) {
    // At the limit, or when another entry does not fit, the count wraps to 0.
    count = count < limit && free_space >= size ? count + 1 : 0;
  } else if (count > 0) {
    --count;
  } else {
    // Stepping down from 0 wraps to the highest count possible: with 40 bytes free, 11-byte
    // entries and a limit of 9, it becomes 3.
    count = std::min(std::max(free_space, 0) / size, limit);
  }
  return {};
}

DisplayNames ReadDisplayNames(const ControlHeadImage& image) {
  DisplayNames names;
  DecodeNames(image, names);
  LoadNameLists(image, names);
  return names;
}

void PrintNameCounts(const DisplayNames& names, std::vector<std::string>& lines) {
  lines.emplace_back("DISPLAY NAMES");
  lines.emplace_back();
  for (int c = 0; c < kNameCategories; ++c) {
    const NameCategory& category = CategoryOf(c);
    if (category.count_label.empty()) continue;
    lines.push_back(std::string(category.count_label) + std::to_string(names.counts[Index(c)]));
  }
}

void PrintNameCategory(const DisplayNames& names, int c, std::vector<std::string>& lines) {
  const NameCategory& category = CategoryOf(c);
  const auto& list = names.lists[Index(c)];
  // Guards the loop below against a count larger than the list it indexes.
  const int count = std::min<int>(names.counts[Index(c)], static_cast<int>(list.size()));
  lines.emplace_back(category.title);
  lines.emplace_back();
  lines.emplace_back(category.heading);
  // The remote name counts only when it is not all blanks.
  const bool any = count > 0 && !(c == RemoteName && AllBlank(list[0]));
  if (!any) {
    lines.emplace_back("No name assignments");
    return;
  }
  for (int k = 0; k < count; ++k) {
    std::string text = list[static_cast<size_t>(k)];
    std::transform(text.begin(), text.end(), text.begin(), Printable);
    // Splits the ID from the name with three blanks, to suit the separate ID column of this
    // heading.
    if (c == Vkd600Names) {
      text = text.substr(0, kUnitIdLength) + "   " + text.substr(kUnitIdLength);
    }
    lines.push_back(RightAligned(k + 1, 3) + "       " + text);
  }
}
