#pragma once
// What every kvtool command reports in the same way: the names of the exit
// codes and commands in the results, and a failure before or without any
// port: the message on standard error and, with --json, the result object.

#include <string>

#include "cli/kvtool.hpp"
#include "cli/tool_options.hpp"

const char* ExitName(ToolExit exit);
const char* CommandName(ToolCommand command);

// Returns the exit code.
int FailTool(ToolEnvironment& env, const ToolOptions& options, ToolExit exit,
             const std::string& message);

// Data files are a few kilobytes, CSV files of modes a few more; anything
// far longer is neither.
inline constexpr size_t kLongestDataFile = 65536;
inline constexpr size_t kLongestCsvFile = 1 << 20;
