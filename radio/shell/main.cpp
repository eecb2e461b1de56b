// kvedit: the radio programmer, on the serial ports or (--simulate) on the
// demo radio with its two option boards.

#include "radio/shell/demo_radio.hpp"
#include "radio/shell/radio_programmer.hpp"
#include "sim/program_entry.hpp"

int main(int argc, char** argv) {
  return sim::RunScreenProgram(argc, argv, {"kvedit", KV_VERSION, AddDemoRadio, RunRadioProgrammer});
}
