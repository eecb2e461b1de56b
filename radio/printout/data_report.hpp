#pragma once
// The data printout: a plain-text report of the whole code plug sent to the
// printer. The title and the radio description, the system information,
// the operator-selectable MPL pairs, every user mode (two to a page) and
// option mode (four to a page), then one section for every installed
// option, and a closing form feed. Before every section (and every mode
// block) the keyboard is polled: A stops the report at once, and nothing
// more is printed, not even the closing form feed.
//
// The report reads the code plug, its board images and the installed
// options and changes none of them. Each option's values are decoded and
// worded by its own screen code (radio/options, radio/editors).

#include "host/host.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"
#include "radio/model/squelch_codes.hpp"

// Prints the report; true when it was printed whole (not stopped by A or by
// a printer that stopped taking output).
bool PrintDataReport(host::Host& host, const CodePlug& plug, const InstalledOptions& options,
                     const CodeTables& codes);
