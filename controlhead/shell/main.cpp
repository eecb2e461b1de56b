// khedit: the control head programmer, on the serial ports or (--simulate)
// on the demo front and rear control heads.

#include "controlhead/shell/control_head_programmer.hpp"
#include "controlhead/shell/demo_heads.hpp"
#include "sim/program_entry.hpp"

int main(int argc, char** argv) {
  return sim::RunScreenProgram(argc, argv,
                               {"khedit", KV_VERSION, AddDemoHeads, RunControlHeadProgrammer});
}
