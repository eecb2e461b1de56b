#pragma once
// The keypad and indicator buttons: what each carries, the rules of an
// assignment, the lamp records an indicator function brings, the air horn
// map, the duplicate rules checked on leaving, and the two report sections.
// Every routine works on the image in place.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "controlhead/model/control_head_image.hpp"
#include "controlhead/model/function_catalogue.hpp"

inline constexpr int kKeypadButtons = 9;
inline constexpr int kIndicatorButtons = 6;
// Indicator k (1-6 in the row) is button k + 17 on the drawing.
inline constexpr int kIndicatorButtonBase = 17;

using KeypadFunctions = std::array<ButtonFunction, kKeypadButtons>;
using IndicatorFunctions = std::array<ButtonFunction, kIndicatorButtons>;

// Each button's key record recognised against its catalogue (1-14, 1-20 or
// kUnrecognisedFunction); index 0 is keypad button 1 / indicator 18.
KeypadFunctions DecodeKeypadButtons(const ControlHeadImage& image);
IndicatorFunctions DecodeIndicatorButtons(const ControlHeadImage& image);
// True when any keypad button carries STS or MSG.
bool KeypadHasStatusOrMessage(const ControlHeadImage& image);

// The lamp code of indicator k of the row: k + 5.
uint8_t IndicatorLampCode(int k);

// Puts the keypad catalogue's choice on keypad button 1-9, keeping the
// button's own identity (bits 5-0 of byte 6). Returns the refusal text, or
// an empty text when the record was written; a refusal changes nothing.
// STS or MSG on a head without DEK units sets StatusMessageOnKeypad.
std::string_view AssignKeypadFunction(ControlHeadImage& image, int button, ButtonFunction choice,
                                      bool& StatusMessageOnKeypad);
// Puts the indicator catalogue's choice on indicator k (1-6) and replaces
// the lamp records of its old function with those of the new one. Returns
// the refusal text, or an empty text.
std::string_view AssignIndicatorFunction(ControlHeadImage& image, int k, ButtonFunction choice);
// Removes the lamp records of old_function's templates lit by indicator k
// and adds those of new_function; nothing when the two are the same.
void UpdateIndicatorLamps(ControlHeadImage& image, ButtonFunction old_function,
                          ButtonFunction new_function, int k);
// Rebuilds the air horn map in the header from the indicator functions.
void WriteAirHornMap(ControlHeadImage& image);

// The text of the first duplicate rule the buttons break on leaving the
// keypad (indicator) editor, or an empty text. Two buttons of the editor's
// own group with the same function other than NO FUNCTION are a duplicate,
// unrecognised ones included.
std::string_view KeypadDuplicateRule(const KeypadFunctions& keypad,
                                     const IndicatorFunctions& indicator);
std::string_view IndicatorDuplicateRule(const KeypadFunctions& keypad,
                                        const IndicatorFunctions& indicator);

// The report's keypad and indicator sections, appended to lines.
void PrintKeypadSection(const ControlHeadImage& image, std::vector<std::string>& lines);
void PrintIndicatorSection(const ControlHeadImage& image, std::vector<std::string>& lines);
