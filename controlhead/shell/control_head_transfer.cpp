/*
 * Moves a control head image over the bus one block at a time, in three operations of the same
 * shape: start the transfer with the head's select, loop over the blocks, end the transfer. Data
 * passes through the shared bus buffer in both directions. Reading learns the size class from the
 * head itself, while programming and verifying trust the one in the image. Failures reach the
 * caller through the flags, since nothing is returned.
 */
#include "controlhead/shell/control_head_transfer.hpp"

#include <algorithm>
#include <cstdio>
#include <span>

#include "common/files/screen_primitives.hpp"

namespace map = ControlHeadMap;

namespace {

host::Console& ConsoleOf(TransferContext& context) {
  return context.host.console;
}

BusOp HeadSelect(HeadUnit unit) {
  return unit == HeadUnit::Rear ? BusOp::SelectRearHead : BusOp::SelectFrontHead;
}

// Blocks lie end to end from BusBase, so block 3 starts three block lengths above it.
uint16_t BlockAddress(int block) {
  return static_cast<uint16_t>(map::BusBase + map::BlockBytes * block);
}

// ReadBytes of one whole block into the cleared bus buffer.
uint16_t ReadBlock(TransferContext& context, int block) {
  return ReadTransferBlock(context, BlockAddress(block), map::BlockBytes);
}

// A view into the image, not a copy: the image must outlive it, and block must lie within the
// image's bytes.
std::span<const uint8_t> BlockOf(const ControlHeadImage& image, int block) {
  return std::span<const uint8_t>(image.bytes)
      .subspan(static_cast<size_t>(block * map::BlockBytes), map::BlockBytes);
}

int BlocksOf(HeadSize size) {
  return SectionsOf(size).blocks;
}

}  // namespace

void ShowHeadReadProgress(host::Console& console, HeadSize size, int block) {
  char text[40];
  if (size == HeadSize::TwoK) {
    std::snprintf(text, sizeof text, "   Block %d of 8 Complete.", block);
  } else {
    // The number is padded to two columns so that the text keeps its width from block 9 to 10 and
    // covers the line before it.
    std::snprintf(text, sizeof text, "  Block %2d of 24 Complete.", block);
  }
  console.WriteAt(26, 14, text);
  console.Present();
}

void ShowHeadWriteProgress(host::Console& console, HeadSize size, int block) {
  char text[40];
  if (size == HeadSize::TwoK) {
    std::snprintf(text, sizeof text, "        Block %d of 8 Complete.", block);
  } else {
    std::snprintf(text, sizeof text, "       Block %2d of 24 Complete.", block);
  }
  console.WriteAt(21, 14, text);
  console.Present();
}

// Blocks are copied into the image as they arrive, so a failure midway leaves it partly
// overwritten; check the flags before using it.
void ReadControlHead(TransferContext& context, HeadUnit unit, ControlHeadImage& image,
                     TransferFlags& flags) {
  // A failed start returns without EndTransfer. Past this point each failure breaks out of the
  // loop instead of returning, so that EndTransfer still runs.
  if (!StartTransfer(context, HeadSelect(unit), flags)) return;
  // Block 0 tells the size; until then one block is all that is known.
  int blocks = 1;
  for (int block = 0; block < blocks; ++block) {
    if (uint16_t status = ReadBlock(context, block); status != 0) {
      TransferBusFailure(context, flags, status);
      break;
    }
    std::copy_n(context.bus.buffer.begin(), map::BlockBytes,
                image.bytes.begin() + block * map::BlockBytes);
    if (block == 0) {
      // The word holds a bus address, so the base comes off first: BusBase + 2047 gives 2047, the
      // 2K class, and the loop grows from 1 to 8 blocks. It is read from the image, so block 0
      // must already be copied there.
      const int size_word = image.Word(map::LastAddressWord) - map::BusBase;
      if (size_word == map::Sections2K.last_address) {
        image.SizeClass = HeadSize::TwoK;
      } else if (size_word == map::Sections8K.last_address) {
        image.SizeClass = HeadSize::EightK;
      } else {
        flags.TransferFailed = true;
        ConsoleOf(context).Clear();
        ShowError(ConsoleOf(context), "Unknown Eeprom size.");
        break;
      }
      blocks = BlocksOf(image.SizeClass);
    }
    ShowHeadReadProgress(ConsoleOf(context), image.SizeClass, block + 1);
  }
  EndTransfer(context);
}

void ProgramControlHead(TransferContext& context, HeadUnit unit, const ControlHeadImage& image,
                        TransferFlags& flags) {
  if (!StartTransfer(context, HeadSelect(unit), flags)) return;
  const int blocks = BlocksOf(image.SizeClass);
  for (int block = 0; block < blocks; ++block) {
    std::span<const uint8_t> bytes = BlockOf(image, block);
    // The buffer must be refilled before each write step, which names only an address and a
    // length.
    std::copy(bytes.begin(), bytes.end(), context.bus.buffer.begin());
    ShowHeadWriteProgress(ConsoleOf(context), image.SizeClass, block + 1);
    // This step takes the block length less one, whereas ReadTransferBlock takes the full length.
    if (uint16_t status =
            TransferStep(context, BusOp::WriteBytes, BlockAddress(block), map::BlockBytes - 1);
        status != 0) {
      TransferBusFailure(context, flags, status);
      break;
    }
  }
  EndTransfer(context);
}

void VerifyControlHead(TransferContext& context, HeadUnit unit, const ControlHeadImage& image,
                       TransferFlags& flags) {
  if (!StartTransfer(context, HeadSelect(unit), flags)) return;
  const int blocks = BlocksOf(image.SizeClass);
  for (int block = 0; block < blocks; ++block) {
    ShowHeadWriteProgress(ConsoleOf(context), image.SizeClass, block + 1);
    if (uint16_t status = ReadBlock(context, block); status != 0) {
      TransferBusFailure(context, flags, status);
      break;
    }
    std::span<const uint8_t> expected = BlockOf(image, block);
    // Only the block's own bytes are compared, and the first block that differs ends the run.
    if (!std::equal(expected.begin(), expected.end(), context.bus.buffer.begin())) {
      flags.VerifyFailed = true;
      ConsoleOf(context).Clear();
      ShowError(ConsoleOf(context), "Verification Error.");
      break;
    }
  }
  EndTransfer(context);
}
