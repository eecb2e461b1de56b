#include "controlhead/shell/control_head_report.hpp"

#include <array>
#include <string_view>

#include "common/files/screen_primitives.hpp"
#include "controlhead/editors/button_functions.hpp"
#include "controlhead/editors/display_names.hpp"
#include "controlhead/model/function_catalogue.hpp"

namespace map = ControlHeadMap;

namespace {

constexpr std::string_view kFormFeed = "\f";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTitle = "                     ORLIND K4400 CONTROL HEAD PROGRAMMING";

using Lines = std::vector<std::string>;

void Empty(Lines& lines, int count) {
  for (int i = 0; i < count; ++i) lines.emplace_back();
}

// The control head drawing, as on the editors' screens.
constexpr std::string_view kDrawTop =
    "                 .-------------------------------------------.";
constexpr std::string_view kDrawBottom =
    "                 `------------------------------------------- ";
constexpr std::string_view kDrawDivider =
    "                 |--------------------------|                |";
constexpr std::string_view kDrawing[] = {
    kDrawTop,
    "                 |  32   33   34   35   36   37   38   39    |",
    kDrawBottom,
    kDrawTop,
    "                 |  24   25   26   27   28   29   30   31    |",
    kDrawBottom,
    kDrawTop,
    "                 |                                KORVANTA   |",
    "                 |--------------------------.----------------|",
    "                 |  18  19  20  21  22  23  |   1    2    3  |",
    kDrawDivider,
    "                 |                          |   4    5    6  |",
    "                 |  _ _ _ _ _ _ _ _ _ _ _   |                |",
    "                 |                          |   7    8    9  |",
    kDrawDivider,
    "                 |  MODE  VOLUME  SEL  HOME |  RCL  SQL  DEL |",
    kDrawBottom,
};

ButtonFunction ButtonFunctionOf(const ControlHeadImage& image, const FunctionCatalogue& catalogue,
                                int button, KeyRecord& record) {
  ReadKeyRecord(image, KeyCodeOfButton(button), record);
  return RecogniseFunction(catalogue, record);
}

int DekUnits(const ControlHeadImage& image) {
  const int units = image.Byte(map::DekUnitCount);
  return units == 1 || units == 2 ? units : 0;
}

void DekSection(const ControlHeadImage& image, Lines& lines) {
  lines.emplace_back();
  lines.emplace_back("DIRECT ENTRY KEYBOARD BUTTON PROGRAMMING");
  lines.emplace_back();
  const int units = DekUnits(image);
  if (units == 0) {
    lines.emplace_back("  No DEK units were selected.");
    return;
  }
  lines.emplace_back(units == 1 ? "    1 DEK unit was selected."
                                : "    2 DEK units were selected.");
  lines.emplace_back();
  lines.emplace_back("    Button          Function");
  lines.emplace_back();
  for (int b = 1; b <= 8 * units; ++b) {
    KeyRecord record;
    const ButtonFunction function = ButtonFunctionOf(image, DekCatalogue, b + 23, record);
    std::string line = "      " + std::to_string(b + 23);
    const int number = record[map::KeyFunctionNumber] & 0x1F;
    switch (function) {
      case DekFunction::Sts:
        line += "            STS " + std::to_string(number);
        break;
      case DekFunction::Msg:
        line += "            MSG " + std::to_string(number);
        break;
      case DekFunction::NoFunction:
        line += "            NO FUNCTION";
        break;
      default:
        line += "              ????";
        break;
    }
    lines.push_back(line);
    // Unit 1's buttons end with an empty line, whether unit 2 follows or not.
    if (b == 8) lines.emplace_back();
  }
}

// Vehicle interface ports: the input keys of the head or the DEK units,
// and the lamp codes that name each output port.
constexpr int kHeadInputKeys[] = {6, 7, 8};
constexpr int kDekInputKeys[] = {59, 58, 57, 43, 42, 41};

// The output port (1-6) a lamp code names, 0 for none.
int OutputPortOfLampCode(int code) {
  switch (code) {
    case 15:
    case 25:
      return 1;
    case 14:
    case 26:
      return 2;
    case 13:
    case 27:
      return 3;
    case 41:
      return 4;
    case 42:
      return 5;
    case 43:
      return 6;
    default:
      return 0;
  }
}

void VipSection(const ControlHeadImage& image, Lines& lines) {
  const int units = DekUnits(image);
  const int ports = units == 2 ? 6 : 3;
  std::array<std::string, 6> inputs;
  std::array<std::string, 6> outputs;
  inputs.fill("NO FUNCTION");
  outputs.fill("NO FUNCTION");
  for (int port = 0; port < ports; ++port) {
    KeyRecord record;
    ReadKeyRecord(image, units == 0 ? kHeadInputKeys[port] : kDekInputKeys[port], record);
    const CatalogueEntry* entry =
        FindCatalogueEntry(VipInputCatalogue, RecogniseFunction(VipInputCatalogue, record));
    if (entry != nullptr) inputs[static_cast<size_t>(port)] = std::string(entry->name);
  }
  for (const OutputCatalogueEntry& entry : VipOutputCatalogue) {
    for (int n = 1; n <= LampRecordsInImage(image); ++n) {
      LampRecord lamp;
      if (!ReadLampRecord(image, n, lamp)) break;
      const bool same = lamp[0] == entry.record[0] && lamp[1] == entry.record[1] &&
                        lamp[2] == entry.record[2] && lamp[4] == entry.record[4] &&
                        (lamp[3] & map::LampFlagBits) == (entry.record[3] & map::LampFlagBits);
      const int port = OutputPortOfLampCode(lamp[3] & map::LampCodeMask);
      if (same && port >= 1 && port <= ports) {
        outputs[static_cast<size_t>(port - 1)] = std::string(entry.name);
      }
    }
  }
  lines.emplace_back("VEHICLE INTERFACE PORTS");
  lines.emplace_back();
  lines.emplace_back(units == 0 ? "     Port            Function "
                                : "   DEK Unit 1        Function ");
  lines.emplace_back();
  for (int group = 0; group < ports / 3; ++group) {
    if (group == 1) {
      lines.emplace_back();
      lines.emplace_back("   DEK Unit 2        Function ");
      lines.emplace_back();
    }
    for (int i = 0; i < 3; ++i) {
      const int port = group * 3 + i;
      lines.push_back("  VIP INPUT  " + std::to_string(port + 1) + "       " +
                      inputs[static_cast<size_t>(port)]);
    }
    for (int i = 0; i < 3; ++i) {
      const int port = group * 3 + i;
      lines.push_back("  VIP OUTPUT " + std::to_string(port + 1) + "       " +
                      outputs[static_cast<size_t>(port)]);
    }
  }
}

}  // namespace

std::vector<std::vector<std::string>> ControlHeadReportSections(const ControlHeadImage& image,
                                                                HeadUnit unit) {
  std::vector<Lines> sections;
  Lines heading;
  heading.emplace_back(kTitle);
  Empty(heading, 2);
  heading.push_back("Radio Description :  " + image.RadioDescription);
  heading.emplace_back();
  heading.emplace_back("                     ORLIND K4400 CONTROL UNIT PROGRAMMING");
  heading.emplace_back(unit == HeadUnit::Rear ? "REAR UNIT:" : "");
  heading.emplace_back();
  sections.push_back(heading);

  sections.emplace_back(std::begin(kDrawing), std::end(kDrawing));

  Lines keypad;
  Empty(keypad, 3);
  PrintKeypadSection(image, keypad);
  sections.push_back(keypad);

  Lines indicator;
  Empty(indicator, 4);
  PrintIndicatorSection(image, indicator);
  Empty(indicator, 7);
  indicator.emplace_back(kFormFeed);
  sections.push_back(indicator);

  Lines dek;
  dek.emplace_back(kTitle);
  Empty(dek, 3);
  DekSection(image, dek);
  sections.push_back(dek);

  Lines vip;
  Empty(vip, 5);
  VipSection(image, vip);
  Empty(vip, 5);
  vip.emplace_back(kFormFeed);
  sections.push_back(vip);

  const DisplayNames names = ReadDisplayNames(image);
  Lines counts;
  counts.emplace_back(kTitle);
  Empty(counts, 3);
  PrintNameCounts(names, counts);
  Empty(counts, 5);
  sections.push_back(counts);

  for (int c = 0; c < kNameCategories; ++c) {
    Lines category;
    PrintNameCategory(names, c, category);
    Empty(category, 4);
    sections.push_back(category);
  }
  sections.back().emplace_back(kFormFeed);
  return sections;
}

void PrintControlHead(host::Host& host, const ControlHeadImage& image, HeadUnit unit) {
  for (const Lines& section : ControlHeadReportSections(image, unit)) {
    bool abort = false;
    CheckAbortKey(host.console, abort);
    if (abort) {
      host.printer.Write(kFormFeed);
      return;
    }
    for (const std::string& line : section) {
      if (line == kFormFeed) {
        host.printer.Write(kFormFeed);
      } else {
        host.printer.Write(line + std::string(kLineEnd));
      }
    }
  }
}
