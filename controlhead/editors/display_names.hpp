#pragma once
// The display names of the control head: twelve categories of names kept
// in the name memory and found through the name directory. While display
// name programming runs the names live in working lists; leaving packs them
// back into the memory in the fixed category order. The report sections
// print them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controlhead/model/control_head_image.hpp"

// The categories, in the order of the screens, the memory and the report.
enum NameCategoryId : int {
  ModeNames,
  MplNames,
  FfCodeNames,
  MessageNames,
  StatusNames,
  Vkd600Names,
  Vkd1200Names,
  PhoneNames,
  DtmfNames,
  SingleToneNames,
  RemoteName,
  AdvCodeNames,
};

// Bytes of one VKD-600 entry that hold the unit ID, before its name.
inline constexpr int kUnitIdLength = 4;
inline constexpr int kNameLength = 11;

// Bytes one name of the category takes (11, or 15 with the VKD-600 ID).
int NameEntrySize(int category);
// The most names the category can have in the image's size class.
int NameCountLimit(const ControlHeadImage& image, int category);

// The working state of display name programming.
struct DisplayNames {
  std::array<int, kNameCategories> counts{};
  // Directory pointers as offsets: one entry before the category's first
  // name.
  std::array<int, kNameCategories> pointers{};
  // Each category's working list, blank-filled, entries of NameEntrySize.
  std::array<std::vector<std::string>, kNameCategories> lists;
};

// Counts and pointers from the first directory record of each category; 0
// names for a category without one.
void DecodeNames(const ControlHeadImage& image, DisplayNames& names);
// Fills every list with blanks, then with the names the image holds. Each
// count is kept to the category's limit and list, is 0 when its names do not
// lie wholly inside the name memory, and is cut so that all counts together
// fit the memory.
void LoadNameLists(const ControlHeadImage& image, DisplayNames& names);
void ClearNameMemory(ControlHeadImage& image);
// Writes the names packed from the start of the name memory and the
// directory records that find them; the rest of the directory is zeroed.
// Nothing is written past the memory or the directory.
void PackNames(ControlHeadImage& image, const DisplayNames& names);
// Memory size less 15 bytes per VKD-600 name and 11 per other name.
int FreeNameSpace(const ControlHeadImage& image, const DisplayNames& names);
// The warning the free space calls for, or an empty text.
std::string_view NameSpaceWarning(int free_space);

// Right (increment) or Left on a count: steps within the limit and the
// free space, wrapping to 0 upwards and to what fits downwards. A VKD-600
// count while there are VKD-1200 names (or the other way round) is set to
// 0 instead and the refusal's text returned; otherwise an empty text.
std::string_view ChangeNameCount(const ControlHeadImage& image, DisplayNames& names, int category,
                                 bool increment);

// Decode and load in one, as the report and the editor begin.
DisplayNames ReadDisplayNames(const ControlHeadImage& image);

// The report's name count section and the section of one category.
void PrintNameCounts(const DisplayNames& names, std::vector<std::string>& lines);
void PrintNameCategory(const DisplayNames& names, int category, std::vector<std::string>& lines);
