#pragma once
// Worksheet printing: copies a plain text planning sheet from the data
// drive to the printer. A line that holds exactly ".PAGE" becomes a form
// feed; every other line is printed as it stands.

#include <functional>
#include <string>
#include <string_view>

#include "host/host.hpp"

// What PrintWorksheet does when the worksheet is not on the data drive.
enum class MissingWorksheet {
  ShowMessage,  // the radio programmer: "KVSHEET.DOC not found" for 3 s
  Silent,       // the control head programmer: return at once
};

// Prints data_drive:name. The caller has checked the printer and drawn the
// PRINTING screen; A pressed between lines stops the print.
void PrintWorksheet(host::Host& host, char data_drive, std::string_view name,
                    MissingWorksheet missing = MissingWorksheet::ShowMessage);

// The W key of an input selection screen: when the printer is ready, the
// PRINTING screen, the worksheet and a closing form feed, then a clear
// screen; otherwise "Printer not ready.". The caller redraws its screen.
void PrintWorksheetScreen(host::Host& host, char data_drive, std::string_view name,
                          MissingWorksheet missing = MissingWorksheet::ShowMessage);

// O on an output selection: "Printer not ready." when the printer is not
// ready; otherwise the radio description question, the PRINTING screen and
// print (which checks A itself), ended as one print job. A job the printer
// refused has printed nothing: "Printer not ready." again, so the user can
// try once more. True when the report was printed.
bool PrintReportScreen(host::Host& host, std::string& description,
                       const std::function<void()>& print);
