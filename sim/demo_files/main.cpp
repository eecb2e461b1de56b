// make_demo_files: writes the demo folder's data files (DEMO.KVD, DEMO.KHD)
// from the demo devices, so the shipped files stay what the simulated radio
// and control heads hold. Run it as `build/bin/make_demo_files demo` after
// changing the demo contents; a test fails while the shipped copies differ.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "controlhead/shell/demo_heads.hpp"
#include "radio/shell/demo_radio.hpp"

namespace {

struct DemoFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_demo_files DIR\n", stderr);
    return 2;
  }
  const std::string folder = argv[1];
  int code = 0;
  const DemoFile files[] = {{"DEMO.KVD", DemoRadioDataFile()}, {"DEMO.KHD", DemoHeadDataFile()}};
  for (const DemoFile& file : files) {
    const std::string path = folder + "/" + file.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "make_demo_files: cannot write %s\n", path.c_str());
      code = 1;
      continue;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), file.bytes.size());
  }
  return code;
}
