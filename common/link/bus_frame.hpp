#pragma once
// The frames of the serial bus: the operation codes a caller asks for, the
// status a transaction ends with, the fixed bytes of the 5-byte frames and
// the CRC-8 check byte that closes every frame and reply.

#include <cstdint>
#include <span>
#include <string_view>

// One bus transaction per call; see BusTransaction.
enum class BusOp : uint16_t {
  OpenPort = 1,
  SelectFrontHead = 2,
  SelectRadio = 3,
  WriteBytes = 4,
  ReadBytes = 5,
  EndSelect = 6,
  ClosePort = 7,
  Calibrate = 8,
  SelectSignallingBoard = 9,
  SelectRearHead = 10,
  WriteBytesLongIdle = 11,
  SelectEncryptionBoard = 12,
};

// The outcome of one transaction, kept in the low byte of the status word.
enum BusStatus : uint16_t {
  kBusComplete = 0,
  kBusEchoMismatch = 1,
  kBusIncompleteReply = 2,
  // A reply whose check byte does not check; retried like an incomplete one.
  kBusBadReplyCheck = 3,
  kBusWrongReplyControl = 4,
  kBusNoReply = 5,
  kBusBadOperation = 6,
  kBusBusyLocked = 7,
  kBusNoEcho = 8,
  kBusWriteNotAcknowledged = 9,
};

namespace BusFrame {
inline constexpr int kLength = 5;
// Positions inside a frame or a reply.
inline constexpr int kAddressHigh = 0;
inline constexpr int kAddressLow = 1;
inline constexpr int kData = 2;
inline constexpr int kControl = 3;
inline constexpr int kCheck = 4;

inline constexpr uint8_t kControlWrite = 0x07;
inline constexpr uint8_t kControlRead = 0x87;
inline constexpr uint8_t kControlCommand = 0x08;
// Bit 7 of the control byte asks the addressed device for a reply.
inline constexpr uint8_t kReplyRequested = 0x80;
// The control byte of a good reply to a read frame.
inline constexpr uint8_t kReplyControl = 0x07;

inline constexpr uint16_t kCommandAddress = 0x0001;
inline constexpr uint16_t kEndAddress = 0x0000;
}  // namespace BusFrame

// The data byte of each select command frame: the device's select code.
namespace BusSelectCode {
inline constexpr uint8_t kRadio = 1;
inline constexpr uint8_t kFrontHead = 5;
inline constexpr uint8_t kRearHead = 6;
inline constexpr uint8_t kEncryptionBoard = 9;
inline constexpr uint8_t kSignallingBoard = 10;
}  // namespace BusSelectCode

// One step of the check byte: the accumulator after byte b (a reflected
// CRC-8, polynomial 0xF3, done the way the original driver does it).
uint8_t UpdateBusCheck(uint8_t check, uint8_t byte);
// The check over a run of bytes starting from 0: over the first four bytes
// of a frame it is the frame's check byte; over a whole intact frame or
// reply it is 0.
uint8_t BusCheck(std::span<const uint8_t> bytes);

// Names for traces and logs: "ReadBytes", "Echo mismatch" ...
std::string_view BusOpName(uint16_t operation);
std::string_view BusStatusName(uint16_t status);
