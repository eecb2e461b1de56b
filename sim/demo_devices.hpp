#pragma once
// The simulated devices with their standard addresses and select codes, and
// the demo contents a newcomer meets under `kvedit --simulate`, in kvsim and
// in the demo data folder (DEMO.KVD, DEMO.KHD).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controlhead/model/control_head_image.hpp"
#include "radio/model/code_plug.hpp"
#include "sim/sim_device.hpp"

namespace sim {

class SimulatedBus;

// Device names on the bus.
inline constexpr const char* kRadioName = "radio";
inline constexpr const char* kSignallingBoardName = "signalling board";
inline constexpr const char* kEncryptionBoardName = "encryption board";
inline constexpr const char* kFrontHeadName = "front head";
inline constexpr const char* kRearHeadName = "rear head";

// The radio: 2048 or 8192 bytes from 0x8000, the last 16 its own.
SimDevice MakeRadio(std::vector<uint8_t> memory);
// The 1200-series signalling board: 120 bytes from 0xB600; it takes
// preparation writes at 0xFFFF and 0x0000 and refuses memory writes until
// prepared after its select.
SimDevice MakeSignallingBoard(std::vector<uint8_t> memory);
// The advanced encryption board: 512 bytes from 0x6E00, byte 0 its version;
// it takes a preparation write at 0xFFFF and likewise needs it.
SimDevice MakeEncryptionBoard(std::vector<uint8_t> memory);
// A control head: 2048 or 8192 bytes from 0x8000, select code 5 (front) or
// 6 (rear).
SimDevice MakeControlHead(bool rear, std::vector<uint8_t> memory);

// Plain device memories for tests that need a device without content of
// note. A blank code plug of 2048 or 8192 bytes, as the radio programmer
// creates it, with a radio-owned tail of serial and tuning bytes and a
// checksum that covers it.
std::vector<uint8_t> DemoRadioImage(int size);
// A control head image of 2048 or 8192 bytes with its size word, unit type
// and checksum, zero elsewhere.
std::vector<uint8_t> DemoControlHeadImage(int size, bool rear);
// A board image: the signalling board blank, the encryption board at
// version 1.
std::vector<uint8_t> DemoSignallingBoardImage();
std::vector<uint8_t> DemoEncryptionBoardImage();

// The demo radio as the radio programmer holds it after reading it (and
// loading DEMO.KVD): a code plug of the size class on the UHF 450-470 band
// with eight user modes and two option modes on their frequencies, some
// with a PL code; the 1200-series signalling board and the advanced
// encryption board fitted, with siren, DTMF and front/rear control units;
// the option sections and board images as the system configuration step
// writes them, the board check bytes as programming stores them, the
// radio's own tail and the checksum. The band and the description are what
// DEMO.KVD keeps beside the image (a radio read leaves them to the
// technician). False when a demo mode does not fit the band or a board
// check range its image (a fault of the demo tables, which the tests catch).
bool BuildDemoCodePlug(CodePlug& plug, uint8_t size_class = kSize8K);
// The demo control head of either unit (DEMO.KHD is the front one): the
// blank 8K template with the siren tones WAIL, YELP and HILO on keypad
// buttons 1 to 3, a description and its checksum.
void BuildDemoControlHead(ControlHeadImage& image, HeadUnit unit);

// The memory a demo device starts with, by device name: the demo radio of
// radio_size bytes, its boards, the demo front and rear heads (8K). Empty
// for an unknown name.
std::vector<uint8_t> DemoDeviceMemory(std::string_view device, int radio_size);

// The data files of the demo folder, made from the demo devices: DEMO.KVD
// (the demo code plug) and DEMO.KHD (the demo front control head).
// make_demo_files writes them; a test keeps the shipped copies equal.
struct DemoFile {
  std::string name;
  std::vector<uint8_t> bytes;
};
std::vector<DemoFile> DemoDataFiles();

// The whole demo bus: the 8K demo radio, its two boards and both demo
// control heads.
void AddDemoDevices(SimulatedBus& bus);

}  // namespace sim
