/*
 * Turns exit codes and commands into the words used in results. FailTool writes a failure as one
 * line for people on the error stream and, with --json, also as an object on the output stream,
 * then returns the code as a number.
 */
#include "cli/tool_results.hpp"

#include "cli/json_writer.hpp"

namespace {

struct ExitNameEntry {
  ToolExit exit;
  const char* name;
};

constexpr ExitNameEntry kExitNames[] = {
    {ToolExit::Done, "done"},
    {ToolExit::BusFailure, "bus failure"},
    {ToolExit::Usage, "usage"},
    {ToolExit::Refused, "refused"},
    {ToolExit::VerifyFailed, "verify failed"},
};

}  // namespace

const char* ExitName(ToolExit exit) {
  for (const ExitNameEntry& entry : kExitNames) {
    if (entry.exit == exit) return entry.name;
  }
  return "";
}

const char* CommandName(ToolCommand command) {
  for (const ToolCommandInfo& info : kToolCommands) {
    // data() works as a C string only because the names in kToolCommands are literals ending in a
    // null; None has no entry and gives "".
    if (info.command == command) return info.name.data();
  }
  return "";
}

int FailTool(ToolEnvironment& env, const ToolOptions& options, ToolExit exit,
             const std::string& message) {
  env.err << "kvtool: " << message << (exit == ToolExit::Usage ? " (try kvtool --help)" : "")
          << "\n";
  if (options.json) {
    JsonWriter json;
    json.BeginObject()
        .Member("command", CommandName(options.command))
        .Member("exit", static_cast<int>(exit))
        .Member("result", ExitName(exit))
        .Member("message", message)
        .EndObject();
    env.out << json.Text() << "\n";
  }
  return static_cast<int>(exit);
}
