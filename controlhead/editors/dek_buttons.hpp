#pragma once
// The direct entry keyboard (DEK) buttons of an 8K head: up to two DEK
// units of eight buttons each, every button STS or MSG with its number, or
// NO FUNCTION. Here are what each button carries, an assignment with its
// lamp records, the reorganisation of the image when the number of units
// changes (the vehicle interface ports move between the head and the DEK
// units), the duplicate rules and the report section. Every routine works
// on the image in place.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controlhead/model/control_head_image.hpp"
#include "controlhead/model/function_catalogue.hpp"

inline constexpr int kDekButtonsPerUnit = 8;
inline constexpr int kDekButtons = 16;
// DEK button b (1-16) is button b + 23 on the drawing (24-39).
inline constexpr int kDekButtonBase = 23;
inline constexpr int kMostDekUnits = 2;

// The DEK units the image has: header byte 7 when it is one the size class
// allows (1 or 2 on an 8K image), otherwise none.
int DekUnits(const ControlHeadImage& image);

// Each button's function and numbers (index 0 is DEK button 1). A number is
// the low five bits of byte 3 of a recognised STS (status) or MSG (message)
// record; every other record has neither.
struct DekButtons {
  std::array<ButtonFunction, kDekButtons> functions{};
  std::array<int, kDekButtons> status{};
  std::array<int, kDekButtons> message{};
};

DekButtons ReadDekButtons(const ControlHeadImage& image);
// The 16 buttons' key records recognised against the DEK catalogue.
std::array<ButtonFunction, kDekButtons> DecodeDekButtons(const ControlHeadImage& image);

// The lamp code of DEK button b: 17-24 for buttons 1-8, 33-40 for 9-16.
uint8_t DekLampCode(int b);
// The highest number a button may carry with the units installed (8 or 16).
int HighestDekNumber(int units);

// Gives DEK button b the choice with its number (STS and MSG; ignored for
// NO FUNCTION): writes the key record and replaces the button's lamp
// records with those of the new function.
void AssignDekFunction(ControlHeadImage& image, int b, ButtonFunction choice, int number);
// Removes the lamp records old_function brings for button b (whatever their
// number) and adds those of new_function carrying number.
void UpdateDekLamps(ControlHeadImage& image, ButtonFunction old_function,
                    ButtonFunction new_function, int b, int number);

// Moves the head's port records to DEK unit 1 (the count rises from 0).
void MoveVipToDekUnit1(ControlHeadImage& image);
// Reorganises the image for n units, fewer than header byte 7 says: the
// buttons of the units that go are blanked with their lamp records, and the
// ports of the units that stay (or of the head) come from those that go.
// Byte 7 itself is left to the caller.
void ChangeDekUnitCount(ControlHeadImage& image, int n);

// The text of the first duplicate number among the buttons of the units,
// or an empty text.
std::string_view DekDuplicateRule(const DekButtons& buttons, int units);

// The report's DEK section, appended to lines.
void PrintDekSection(const ControlHeadImage& image, std::vector<std::string>& lines);
