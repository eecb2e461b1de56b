#pragma once
// The printed report of a control head image: title, the control head
// drawing, the keypad, indicator and DEK buttons, the vehicle interface
// ports and the display names, decoded from the image as it stands.

#include <string>
#include <vector>

#include "controlhead/model/control_head_image.hpp"
#include "host/host.hpp"

// The report's lines between the page breaks: each page is a list of
// printed lines ("\f" stands alone for a form feed). The sections are
// built separately so an abort between them can stop the print.
std::vector<std::vector<std::string>> ControlHeadReportSections(const ControlHeadImage& image,
                                                                HeadUnit unit);

// Prints the report. Before each section A aborts: the rest is skipped
// and a single form feed ends the print.
void PrintControlHead(host::Host& host, const ControlHeadImage& image, HeadUnit unit);
