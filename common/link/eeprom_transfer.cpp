#include "common/link/eeprom_transfer.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/files/screen_primitives.hpp"
#include "common/link/bus_map.hpp"
#include "host/serial_line.hpp"

namespace {

constexpr int kBlock = BusMap::kBlockSize;
constexpr uint16_t kRadioTail2K =
    BusMap::kRadioBase + BusMap::kRadioSize2K - BusMap::kRadioTailLength;
constexpr uint16_t kRadioTail8K =
    BusMap::kRadioBase + BusMap::kRadioSize8K - BusMap::kRadioTailLength;
constexpr uint16_t kEncryptionBlock1 = BusMap::kEncryptionBoardBase + kBlock;

int BlockCount(uint8_t size_class) {
  return (size_class == kTransferSize2K ? BusMap::kRadioSize2K : BusMap::kRadioSize8K) / kBlock;
}

host::Console& ConsoleOf(TransferContext& context) {
  return context.host.console;
}

void Pause(TransferContext& context, int milliseconds) {
  PauseTransfer(context, milliseconds);
}

}  // namespace

void PauseTransfer(TransferContext& context, int milliseconds) {
  host::Console& console = context.host.console;
  console.Present();
  if (context.bus.ports == nullptr) {
    console.Delay(milliseconds);
    return;
  }
  host::UnitClock& clock =
      context.bus.ports->Clock((context.PortWord & kPortWordCom2) != 0 ? 2 : 1);
  const int64_t unit_ns = std::max<int64_t>(clock.UnitNanoseconds(), 1);
  const int64_t units = (static_cast<int64_t>(milliseconds) * 1'000'000 + unit_ns - 1) / unit_ns;
  clock.WaitUnits(static_cast<int>(units));
}

namespace {

void Fail(TransferContext& context, bool& flag, std::string_view message) {
  flag = true;
  ConsoleOf(context).Clear();
  ShowError(ConsoleOf(context), message);
}

void ClearBuffer(TransferContext& context) {
  context.bus.buffer.fill(0);
}

bool SameBytes(TransferContext& context, std::span<const uint8_t> expected) {
  return std::equal(expected.begin(), expected.end(), context.bus.buffer.begin());
}

// The 16-bit sum of the big-endian words at i = 6, 8, ... while i <= last.
uint16_t WordSum(std::span<const uint8_t> bytes, int last) {
  uint16_t sum = 0;
  for (int i = 6; i <= last; i += 2) {
    sum = static_cast<uint16_t>(sum + bytes[static_cast<size_t>(i)] * 256 +
                                bytes[static_cast<size_t>(i + 1)]);
  }
  return sum;
}

// The sum programming stores in a signalling board's bytes 2-3 for the
// range up to `last`, or none when the range runs past the image.
std::optional<uint16_t> SignallingBoardSum(std::span<const uint8_t> board, int last) {
  // The word at the last i read runs to byte i + 1, which must be inside.
  const int last_word = last % 2 == 0 ? last : last - 1;
  if (last_word + 1 >= static_cast<int>(board.size())) return std::nullopt;
  return WordSum(board, last);
}

// The blocks a board image is read in: bus address, image offset, length.
struct BoardBlock {
  uint16_t address;
  int offset;
  int length;
};
constexpr BoardBlock kSignallingBoardBlocks[] = {
    {BusMap::kSignallingBoardBase, 0, BusMap::kSignallingBoardSize}};
constexpr BoardBlock kEncryptionBoardBlocks[] = {{BusMap::kEncryptionBoardBase, 0, kBlock},
                                                 {kEncryptionBlock1, kBlock, kBlock}};

// The check byte that makes bytes [first, last] plus itself add to 0 mod 256.
uint8_t CheckByte(std::span<const uint8_t> bytes, int first, int last) {
  uint8_t sum = 0;
  for (int i = first; i <= last; ++i)
    sum = static_cast<uint8_t>(sum + bytes[static_cast<size_t>(i)]);
  return static_cast<uint8_t>(-sum);
}

}  // namespace

uint16_t TransferStep(TransferContext& context, BusOp operation, uint16_t address, uint16_t count) {
  context.bus.status = 0;
  BusTransaction(context.bus, address, count, operation, context.PortWord);
  if (context.observer != nullptr) {
    const bool moves = operation == BusOp::ReadBytes || operation == BusOp::WriteBytes ||
                       operation == BusOp::WriteBytesLongIdle;
    // Only the count's low byte ends a transfer.
    context.observer->StepEnded(operation, address, moves ? (count & 0xFF) + 1 : 0,
                                context.bus.status);
  }
  return context.bus.status;
}

void TransferBusFailure(TransferContext& context, TransferFlags& flags, uint16_t status) {
  flags.TransferFailed = true;
  ShowTransferFailure(context, status);
}

void ShowTransferFailure(TransferContext& context, uint16_t status) {
  host::Console& console = ConsoleOf(context);
  console.Clear();
  ShowBusStatus(console, status);
  ShowMessageNote(console, context.reason_row, context.bus.open_failure);
}

void EndTransfer(TransferContext& context) {
  TransferStep(context, BusOp::EndSelect);
  TransferStep(context, BusOp::ClosePort);
}

uint16_t ReadTransferBlock(TransferContext& context, uint16_t address, int length) {
  ClearBuffer(context);
  return TransferStep(context, BusOp::ReadBytes, address, static_cast<uint16_t>(length - 1));
}

uint16_t OpenAndSelect(TransferContext& context, BusOp select) {
  if (uint16_t status = TransferStep(context, BusOp::OpenPort); status != 0) return status;
  return TransferStep(context, select);
}

bool StartTransfer(TransferContext& context, BusOp select, TransferFlags& flags) {
  if (uint16_t status = OpenAndSelect(context, select); status != 0) {
    TransferBusFailure(context, flags, status);
    EndTransfer(context);
    return false;
  }
  return true;
}

namespace {

// The bus check byte of a reply misses some combinations of line noise, and
// a board's own check bytes cover only part of the image. A board read whose
// check bytes disagree is read once more: the second read is taken when its
// check bytes agree, or when it brings the same bytes as the first (a board
// that really holds such bytes reads the same twice); anything else fails.
bool ReadBoardAgain(TransferContext& context, std::span<uint8_t> board,
                    std::span<const BoardBlock> blocks,
                    bool (*agrees)(std::span<const uint8_t> image)) {
  std::vector<uint8_t> again(board.size());
  for (const BoardBlock& block : blocks) {
    if (ReadTransferBlock(context, block.address, block.length) != 0) return false;
    std::copy_n(context.bus.buffer.begin(), block.length, again.begin() + block.offset);
  }
  if (agrees(again)) {
    std::copy(again.begin(), again.end(), board.begin());
    return true;
  }
  return std::equal(again.begin(), again.end(), board.begin());
}

// An encryption board image the programmer takes: a version it can handle
// and its three check bytes in place.
bool EncryptionBoardReadAgrees(std::span<const uint8_t> board) {
  return board[0] <= 1 && EncryptionBoardChecksAgree(board);
}

}  // namespace

void ShowBusStatus(host::Console& console, uint16_t status) {
  switch (status) {
    case 0:
      return;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
      ShowError(console, "Serial Bus Failure. Protocol error.");
      return;
    case 5:
      ShowError(console, "Serial Bus Failure. Bus timeout.");
      return;
    case 7:
      ShowError(console, "Serial Bus Failure. Busy line locked.");
      return;
    case 8:
      ShowError(console, "Serial Bus Failure. Power fault.");
      return;
    default:
      ShowError(console, "Serial Bus Failure. Unknown error.");
      return;
  }
}

void ShowBlockProgress(host::Console& console, uint8_t size_class, int block) {
  char text[32];
  if (size_class == kTransferSize2K) {
    std::snprintf(text, sizeof text, " Block %d of 8 Complete.", block);
  } else {
    std::snprintf(text, sizeof text, "Block %2d of 32 Complete.", block);
  }
  console.WriteAt(28, 14, text);
  console.Present();
}

void ReadRadioEeprom(TransferContext& context, RadioEepromImage radio, TransferFlags& flags) {
  if (!StartTransfer(context, BusOp::SelectRadio, flags)) return;
  int blocks = BusMap::kRadioSize8K / kBlock;
  for (int b = 0; b < blocks; ++b) {
    const uint16_t address = static_cast<uint16_t>(BusMap::kRadioBase + kBlock * b);
    if (uint16_t status = ReadTransferBlock(context, address, kBlock); status != 0) {
      TransferBusFailure(context, flags, status);
      break;
    }
    std::copy_n(context.bus.buffer.begin(), kBlock, radio.image.begin() + kBlock * b);
    if (b == 0) {
      const uint16_t size_word = static_cast<uint16_t>(radio.image[BusMap::kSizeWordOffset] << 8 |
                                                       radio.image[BusMap::kSizeWordOffset + 1]);
      if (size_word == BusMap::kRadioSize2K - 1) {
        radio.SizeClass = kTransferSize2K;
      } else if (size_word == BusMap::kRadioSize8K - 1) {
        radio.SizeClass = kTransferSize8K;
      } else {
        Fail(context, flags.TransferFailed, "Unknown Eeprom size.");
        break;
      }
      blocks = BlockCount(radio.SizeClass);
    }
    ShowBlockProgress(ConsoleOf(context), radio.SizeClass, b + 1);
  }
  EndTransfer(context);
}

namespace {

// The radio is selected: its own tail goes into the image before the
// checksum, so the checksum covers what the radio holds there. False after
// a bus failure (reported, the operation not yet ended).
bool MergeRadioTail(TransferContext& context, RadioEepromImage& radio, TransferFlags& flags) {
  const bool small = radio.SizeClass == kTransferSize2K;
  const int tail = (small ? BusMap::kRadioSize2K : BusMap::kRadioSize8K) - BusMap::kRadioTailLength;
  if (uint16_t status =
          ReadTransferBlock(context, small ? kRadioTail2K : kRadioTail8K, BusMap::kRadioTailLength);
      status != 0) {
    TransferBusFailure(context, flags, status);
    return false;
  }
  std::copy_n(context.bus.buffer.begin(), BusMap::kRadioTailLength, radio.image.begin() + tail);
  if (radio.StoreChecksum) radio.StoreChecksum();
  return true;
}

// The radio's blocks; when writing, the last one without the radio's tail.
std::vector<ImageRange> RadioBlocks(uint8_t size_class, bool tail_too) {
  const int blocks = BlockCount(size_class);
  std::vector<ImageRange> ranges;
  for (int b = 0; b < blocks; ++b) {
    const bool last = b == blocks - 1 && !tail_too;
    ranges.push_back({kBlock * b, last ? kBlock - BusMap::kRadioTailLength : kBlock});
  }
  return ranges;
}

uint16_t RangeAddress(uint16_t base, const ImageRange& range) {
  return static_cast<uint16_t>(base + range.offset);
}

// One WriteBytes per range from the image, with progress(i) shown before
// range i. False after a bus failure.
bool WriteRanges(TransferContext& context, uint16_t base, std::span<const uint8_t> image,
                 std::span<const ImageRange> ranges, TransferFlags& flags,
                 const std::function<void(int)>& progress) {
  for (size_t i = 0; i < ranges.size(); ++i) {
    const ImageRange& range = ranges[i];
    std::copy_n(image.begin() + range.offset, range.length, context.bus.buffer.begin());
    if (progress) progress(static_cast<int>(i));
    if (uint16_t status = TransferStep(context, BusOp::WriteBytes, RangeAddress(base, range),
                                       static_cast<uint16_t>(range.length - 1));
        status != 0) {
      TransferBusFailure(context, flags, status);
      return false;
    }
  }
  return true;
}

// Each range read back and compared with the image, progress(i) shown
// before range i; the first difference is "Verification Error.".
void CompareRanges(TransferContext& context, uint16_t base, std::span<const uint8_t> image,
                   std::span<const ImageRange> ranges, TransferFlags& flags,
                   const std::function<void(int)>& progress) {
  for (size_t i = 0; i < ranges.size(); ++i) {
    const ImageRange& range = ranges[i];
    ClearBuffer(context);
    if (progress) progress(static_cast<int>(i));
    if (uint16_t status = TransferStep(context, BusOp::ReadBytes, RangeAddress(base, range),
                                       static_cast<uint16_t>(range.length - 1));
        status != 0) {
      TransferBusFailure(context, flags, status);
      return;
    }
    if (!SameBytes(context, image.subspan(static_cast<size_t>(range.offset),
                                          static_cast<size_t>(range.length)))) {
      Fail(context, flags.VerifyFailed, "Verification Error.");
      return;
    }
  }
}

}  // namespace

void ProgramRadioEeprom(TransferContext& context, RadioEepromImage radio, TransferFlags& flags) {
  if (!StartTransfer(context, BusOp::SelectRadio, flags)) return;
  if (MergeRadioTail(context, radio, flags)) {
    // The last block stops before the radio's own tail, which is never written.
    WriteRanges(context, BusMap::kRadioBase, radio.image, RadioBlocks(radio.SizeClass, false),
                flags,
                [&](int b) { ShowBlockProgress(ConsoleOf(context), radio.SizeClass, b + 1); });
  }
  EndTransfer(context);
}

void ReadRadioTail(TransferContext& context, RadioEepromImage radio, TransferFlags& flags) {
  if (!StartTransfer(context, BusOp::SelectRadio, flags)) return;
  MergeRadioTail(context, radio, flags);
  EndTransfer(context);
}

void VerifyRadioEeprom(TransferContext& context, RadioEepromImage radio, TransferFlags& flags) {
  if (!StartTransfer(context, BusOp::SelectRadio, flags)) return;
  // The whole last block, tail included, is compared.
  CompareRanges(context, BusMap::kRadioBase, radio.image, RadioBlocks(radio.SizeClass, true), flags,
                [&](int b) { ShowBlockProgress(ConsoleOf(context), radio.SizeClass, b + 1); });
  EndTransfer(context);
}

std::vector<ImageRange> DifferingRanges(std::span<const uint8_t> wanted,
                                        std::span<const uint8_t> device, int length) {
  std::vector<ImageRange> ranges;
  const int end =
      std::min({length, static_cast<int>(wanted.size()), static_cast<int>(device.size())});
  for (int i = 0; i < end;) {
    if (wanted[static_cast<size_t>(i)] == device[static_cast<size_t>(i)]) {
      ++i;
      continue;
    }
    const int block_end = std::min(end, (i / kBlock + 1) * kBlock);
    int j = i;
    while (j < block_end && wanted[static_cast<size_t>(j)] != device[static_cast<size_t>(j)]) ++j;
    ranges.push_back({i, j - i});
    i = j;
  }
  return ranges;
}

void ProgramImageRanges(TransferContext& context, BusOp select, uint16_t base,
                        std::span<const uint8_t> image, std::span<const ImageRange> ranges,
                        TransferFlags& flags) {
  if (!StartTransfer(context, select, flags)) return;
  WriteRanges(context, base, image, ranges, flags, nullptr);
  EndTransfer(context);
}

void VerifyImageRanges(TransferContext& context, BusOp select, uint16_t base,
                       std::span<const uint8_t> image, std::span<const ImageRange> ranges,
                       TransferFlags& flags) {
  if (!StartTransfer(context, select, flags)) return;
  CompareRanges(context, base, image, ranges, flags, nullptr);
  EndTransfer(context);
}

void ReadSignallingBoard(TransferContext& context, std::span<uint8_t> board, TransferFlags& flags) {
  if (!StartTransfer(context, BusOp::SelectSignallingBoard, flags)) return;
  const uint16_t status =
      ReadTransferBlock(context, BusMap::kSignallingBoardBase, BusMap::kSignallingBoardSize);
  std::copy_n(context.bus.buffer.begin(), BusMap::kSignallingBoardSize, board.begin());
  if (status != 0 ||
      (!SignallingBoardCheckAgrees(board) &&
       !ReadBoardAgain(context, board, kSignallingBoardBlocks, SignallingBoardCheckAgrees))) {
    Fail(context, flags.TransferFailed, "Serial Bus Error Reading VKD1200 Option.");
  }
  EndTransfer(context);
}

bool StoreSignallingBoardCheck(std::span<uint8_t> board, bool standard_1200) {
  int last = board[1];
  if (last == 0x30 && standard_1200) last = 0x2F;
  const std::optional<uint16_t> sum = SignallingBoardSum(board, last);
  if (!sum) return false;
  board[1] = static_cast<uint8_t>(last);
  board[2] = static_cast<uint8_t>(*sum >> 8);
  board[3] = static_cast<uint8_t>(*sum & 0xFF);
  return true;
}

bool SignallingBoardCheckAgrees(std::span<const uint8_t> board) {
  // Programming has already settled byte 1, so the range is as it stands.
  const std::optional<uint16_t> sum = SignallingBoardSum(board, board[1]);
  return sum && *sum == (board[2] << 8 | board[3]);
}

void ProgramSignallingBoard(TransferContext& context, std::span<uint8_t> board, bool standard_1200,
                            TransferFlags& flags) {
  // An image whose check range runs past its end is refused before anything
  // reaches the board.
  if (!StoreSignallingBoardCheck(board, standard_1200)) {
    Fail(context, flags.TransferFailed, "VKD1200 data out of range. Board not programmed.");
    return;
  }
  if (!StartTransfer(context, BusOp::SelectSignallingBoard, flags)) return;
  // Preparation: two bytes at 0xFFFF and 0x0000, whatever the buffer holds;
  // the board does not have to acknowledge them.
  TransferStep(context, BusOp::WriteBytes, BusMap::kBoardPreparation, 1);
  Pause(context, 200);
  std::copy_n(board.begin(), BusMap::kSignallingBoardSize, context.bus.buffer.begin());
  if (uint16_t status =
          TransferStep(context, BusOp::WriteBytesLongIdle, BusMap::kSignallingBoardBase,
                       BusMap::kSignallingBoardSize - 1);
      status != 0) {
    TransferBusFailure(context, flags, status);
  }
  EndTransfer(context);
}

void VerifySignallingBoard(TransferContext& context, std::span<const uint8_t> board,
                           TransferFlags& flags) {
  uint16_t status = TransferStep(context, BusOp::OpenPort);
  Pause(context, 1000);
  if (status == 0) status = TransferStep(context, BusOp::SelectSignallingBoard);
  if (status == 0) {
    status = ReadTransferBlock(context, BusMap::kSignallingBoardBase, BusMap::kSignallingBoardSize);
  }
  TransferStep(context, BusOp::EndSelect);
  if (status != 0) {
    // A read that failed proves nothing about the board.
    flags.VerifyFailed = true;
    ShowTransferFailure(context, status);
  } else if (!SameBytes(context, board.first(BusMap::kSignallingBoardSize))) {
    Fail(context, flags.VerifyFailed, "Verification Error.");
  }
  TransferStep(context, BusOp::ClosePort);
}

void ReadEncryptionBoard(TransferContext& context, std::span<uint8_t> board, TransferFlags& flags) {
  uint16_t status = TransferStep(context, BusOp::OpenPort);
  if (status == 0) {
    Pause(context, 1000);
    status = TransferStep(context, BusOp::SelectEncryptionBoard);
    Pause(context, 2000);
  }
  if (status != 0) {
    TransferBusFailure(context, flags, status);
    EndTransfer(context);
    return;
  }
  status = ReadTransferBlock(context, BusMap::kEncryptionBoardBase, kBlock);
  std::copy_n(context.bus.buffer.begin(), kBlock, board.begin());
  if (board[0] > 1) {
    Fail(context, flags.TransferFailed,
         "Read/Write to this Advanced Voxshroud version requires an ZRT upgrade");
  } else if (status != 0) {
    Fail(context, flags.TransferFailed, "Serial Bus Error Reading Advanced Voxshroud Option.");
  } else {
    status = ReadTransferBlock(context, kEncryptionBlock1, kBlock);
    std::copy_n(context.bus.buffer.begin(), kBlock, board.begin() + kBlock);
    if (status != 0 ||
        (!EncryptionBoardChecksAgree(board) &&
         !ReadBoardAgain(context, board, kEncryptionBoardBlocks, EncryptionBoardReadAgrees))) {
      Fail(context, flags.TransferFailed, "Serial Bus Error Reading Advanced Voxshroud Option.");
    }
  }
  EndTransfer(context);
}

bool EncryptionBoardChecksAgree(std::span<const uint8_t> board) {
  std::vector<uint8_t> stored(board.begin(), board.end());
  return StoreEncryptionBoardChecks(stored) &&
         std::equal(stored.begin(), stored.end(), board.begin());
}

bool StoreEncryptionBoardChecks(std::span<uint8_t> board) {
  // The three checks run in turn, each reading its range bytes from the
  // image as the one before left it (a check byte may land on byte 11, on
  // the byte it points to, or on byte 511). They run on a copy, which is
  // kept only when every range lies inside the image.
  std::vector<uint8_t> e(board.begin(), board.end());
  const int size = static_cast<int>(e.size());
  const int n = e[2];
  if (n + 2 >= size) return false;
  e[static_cast<size_t>(n + 2)] = CheckByte(e, 3, n + 1);
  const int k = e[11];
  const int m = e[static_cast<size_t>(k)];
  const int length = (3 * m + 1) / 2;
  if (k + length + 1 >= size) return false;
  e[static_cast<size_t>(k + length + 1)] = CheckByte(e, k + 1, k + length);
  const int x = e[static_cast<size_t>(size - 1)];
  e[static_cast<size_t>(size - 2)] = CheckByte(e, size - 1 - x, size - 3);
  std::copy(e.begin(), e.end(), board.begin());
  return true;
}

void ProgramEncryptionBoard(TransferContext& context, std::span<uint8_t> board,
                            TransferFlags& flags) {
  if (!StoreEncryptionBoardChecks(board)) {
    Fail(context, flags.TransferFailed,
         "Advanced Voxshroud data out of range. Board not programmed.");
    return;
  }
  uint16_t status = TransferStep(context, BusOp::OpenPort);
  if (status == 0) {
    Pause(context, 1000);
    status = TransferStep(context, BusOp::SelectEncryptionBoard);
    Pause(context, 300);
  }
  if (status != 0) {
    TransferBusFailure(context, flags, status);
  } else {
    // Preparation: one byte at 0xFFFF, not acknowledged.
    TransferStep(context, BusOp::WriteBytes, BusMap::kBoardPreparation, 0);
    Pause(context, 3000);
    for (int b = 0; b < 2; ++b) {
      std::copy_n(board.begin() + kBlock * b, kBlock, context.bus.buffer.begin());
      status = TransferStep(context, BusOp::WriteBytesLongIdle,
                            static_cast<uint16_t>(BusMap::kEncryptionBoardBase + kBlock * b),
                            kBlock - 1);
      if (status != 0) {
        TransferBusFailure(context, flags, status);
        break;
      }
    }
  }
  TransferStep(context, BusOp::EndSelect);
  Pause(context, 300);
  TransferStep(context, BusOp::ClosePort);
  Pause(context, 1000);
}

void VerifyEncryptionBoard(TransferContext& context, std::span<const uint8_t> board,
                           TransferFlags& flags) {
  uint16_t status = TransferStep(context, BusOp::OpenPort);
  Pause(context, 1000);
  if (status == 0) status = TransferStep(context, BusOp::SelectEncryptionBoard);
  Pause(context, 3000);
  for (int b = 0; b < 2 && !flags.VerifyFailed; ++b) {
    if (status == 0) {
      status = ReadTransferBlock(
          context, static_cast<uint16_t>(BusMap::kEncryptionBoardBase + kBlock * b), kBlock);
    }
    if (status != 0) {
      // A read that failed proves nothing about the board.
      flags.VerifyFailed = true;
      ShowTransferFailure(context, status);
    } else if (!SameBytes(context, board.subspan(static_cast<size_t>(kBlock * b), kBlock))) {
      Fail(context, flags.VerifyFailed, b == 0 ? "Verification Error   " : "Verification Error.");
    }
  }
  TransferStep(context, BusOp::EndSelect);
  Pause(context, 300);
  TransferStep(context, BusOp::ClosePort);
}
