#pragma once
// The EEPROM operations built on single bus transactions: read the radio and
// its two option boards into memory, and program each of them from memory
// with a read-back verification. Each operation shows its block progress,
// makes the fixed pauses the devices need, and reports through the failure
// flags of its caller with the user told by a message. Every operation that
// opened the port ends the select and closes the port, whatever happened.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "common/link/bus_transaction.hpp"
#include "host/host.hpp"

// The row the reason a port did not open goes on by default: the one above
// the bus failure message, free on the screens a failed transfer returns to.
inline constexpr int kPortReasonRow = 24;

// What a program that shows no transfer screen (kvtool) learns of a
// transfer while it runs: each command step as it ends. The progress lines
// and messages still go to the context's console; such a program reads the
// message row once an operation has failed.
class TransferObserver {
 public:
  virtual ~TransferObserver() = default;
  // One command step ended with status: the operation, its bus address and
  // the bytes a read or write moved (0 for a command).
  virtual void StepEnded(BusOp operation, uint16_t address, int bytes, uint16_t status) = 0;
};

// What a transfer needs from the program: the host (screen, ports), the bus
// objects and the port word, the row that the screen a failed transfer
// returns to leaves free for the reason the port did not open, and who else
// watches the steps (none for the programs).
struct TransferContext {
  host::Host& host;
  BusContext& bus;
  uint16_t& PortWord;
  int reason_row = kPortReasonRow;
  TransferObserver* observer = nullptr;
};

struct TransferFlags {
  bool TransferFailed = false;
  bool VerifyFailed = false;
};

// The radio EEPROM image as the transfers see it: the size class (1 = 2K,
// 0 = 8K, set by a read), the 8192 image bytes and the checksum routine that
// programming runs once the radio's own tail is merged in.
struct RadioEepromImage {
  uint8_t& SizeClass;
  std::span<uint8_t> image;
  std::function<void()> StoreChecksum;
};

inline constexpr uint8_t kTransferSize2K = 1;
inline constexpr uint8_t kTransferSize8K = 0;

// A fixed pause between transfer steps, after showing the screen: on the
// port's clock, so it is real on a real port and virtual on the simulator.
void PauseTransfer(TransferContext& context, int milliseconds);

// The building blocks of every operation, for the radio's and the control
// head's transfers alike.
// One command step: the status word cleared, one transaction; the status it
// ended with.
uint16_t TransferStep(TransferContext& context, BusOp operation, uint16_t address = 0,
                      uint16_t count = 0);
// A bus failure: TransferFailed and ShowTransferFailure.
void TransferBusFailure(TransferContext& context, TransferFlags& flags, uint16_t status);
// A cleared screen, the status message on row 25 and, when the port did not
// open, the host's reason on the context's reason row.
void ShowTransferFailure(TransferContext& context, uint16_t status);
// EndSelect, then ClosePort: how every operation that opened the port ends.
void EndTransfer(TransferContext& context);
// ReadBytes of `length` bytes at address into the cleared buffer.
uint16_t ReadTransferBlock(TransferContext& context, uint16_t address, int length);
// OpenPort and a device select; the first non-zero status, or 0.
uint16_t OpenAndSelect(TransferContext& context, BusOp select);
// OpenAndSelect; when it fails, the bus failure is reported and the
// operation ended (EndSelect, ClosePort), and the result is false.
bool StartTransfer(TransferContext& context, BusOp select, TransferFlags& flags);

// The message for a non-zero bus status on row 25.
void ShowBusStatus(host::Console& console, uint16_t status);
// The block progress line at (28,14).
void ShowBlockProgress(host::Console& console, uint8_t size_class, int block);

void ReadRadioEeprom(TransferContext& context, RadioEepromImage radio, TransferFlags& flags);
void ProgramRadioEeprom(TransferContext& context, RadioEepromImage radio, TransferFlags& flags);
void VerifyRadioEeprom(TransferContext& context, RadioEepromImage radio, TransferFlags& flags);
// The first steps of programming without the writes: the radio's own tail
// read into the image and the checksum stored over it, so that the image is
// what programming would leave in the radio.
void ReadRadioTail(TransferContext& context, RadioEepromImage radio, TransferFlags& flags);

// A run of image bytes: its offset and length, inside one 256-byte block.
struct ImageRange {
  int offset = 0;
  int length = 0;
  bool operator==(const ImageRange&) const = default;
};
// The runs of bytes among the first `length` where wanted and device
// differ, cut at the block boundaries.
std::vector<ImageRange> DifferingRanges(std::span<const uint8_t> wanted,
                                        std::span<const uint8_t> device, int length);
// Writes the ranges of image to the device that `select` selects and whose
// image byte 0 is at bus address base (the radio, a control head): open,
// select, one WriteBytes per range, end. A bus failure stops it.
void ProgramImageRanges(TransferContext& context, BusOp select, uint16_t base,
                        std::span<const uint8_t> image, std::span<const ImageRange> ranges,
                        TransferFlags& flags);
// Reads the ranges back and compares them with image: "Verification Error."
// at the first difference.
void VerifyImageRanges(TransferContext& context, BusOp select, uint16_t base,
                       std::span<const uint8_t> image, std::span<const ImageRange> ranges,
                       TransferFlags& flags);

// The signalling board image is 120 bytes, the encryption board image 512.
void ReadSignallingBoard(TransferContext& context, std::span<uint8_t> board, TransferFlags& flags);
// standard_1200 is the code plug's standard (not smart status) 1200-series
// selection, which decides the board's check range.
void ProgramSignallingBoard(TransferContext& context, std::span<uint8_t> board, bool standard_1200,
                            TransferFlags& flags);
void VerifySignallingBoard(TransferContext& context, std::span<const uint8_t> board,
                           TransferFlags& flags);

void ReadEncryptionBoard(TransferContext& context, std::span<uint8_t> board, TransferFlags& flags);
void ProgramEncryptionBoard(TransferContext& context, std::span<uint8_t> board,
                            TransferFlags& flags);
void VerifyEncryptionBoard(TransferContext& context, std::span<const uint8_t> board,
                           TransferFlags& flags);

// The board check bytes programming stores. False, with nothing changed,
// when a range the image gives would run past the end of the image.
bool StoreSignallingBoardCheck(std::span<uint8_t> board, bool standard_1200);
bool StoreEncryptionBoardChecks(std::span<uint8_t> board);
// True when the image holds the check bytes programming would store for it.
// A board read whose check bytes disagree is read a second time and taken
// only when that read's check bytes agree or both reads bring the same
// bytes.
bool SignallingBoardCheckAgrees(std::span<const uint8_t> board);
bool EncryptionBoardChecksAgree(std::span<const uint8_t> board);
