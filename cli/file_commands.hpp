#pragma once
// kvtool's commands on data files, without a port: show, export, import,
// and diff of two files (diff against a radio hands its read here too).

#include <string>

#include "cli/kvtool.hpp"
#include "cli/port_job.hpp"
#include "radio/model/squelch_codes.hpp"

// Reads and loads a data file as the programs load it: Done, BusFailure
// when it cannot be read, Refused (the file named in the message) when the
// programs would refuse it.
ToolExit LoadToolFile(const std::string& path, ToolImage& image, std::string& message);

// show, export, import, and diff of options.file and options.second.
int RunFileCommand(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes);

// Prints the differences of a (options.file) and b (called b_name) and
// returns the exit code: 0 the same, 4 they differ.
int PrintPlugDiff(ToolEnvironment& env, const ToolOptions& options, const CodeTables& codes,
                  const CodePlug& a, const CodePlug& b, const std::string& b_name);
