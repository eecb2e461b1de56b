#pragma once
// The control head's EEPROM operations: read the front or rear head into
// the image, program the image into it block by block and read it back to
// verify. Built on the shared bus steps: every step clears the status word
// first, a failing step clears the screen and shows the bus message, and
// every run that opened the port ends the select and closes it again.

#include "common/link/eeprom_transfer.hpp"
#include "controlhead/model/control_head_image.hpp"

// Reads block 0 first and takes the size class from its size word (2047:
// 2K, 6143: 8K; anything else is "Unknown Eeprom size."), then the rest of
// the blocks of that size. Sets flags.TransferFailed on any failure.
void ReadControlHead(TransferContext& context, HeadUnit unit, ControlHeadImage& image,
                     TransferFlags& flags);
// Writes the 8 (2K) or 24 (8K) blocks of the image. Sets
// flags.TransferFailed on a bus failure.
void ProgramControlHead(TransferContext& context, HeadUnit unit, const ControlHeadImage& image,
                        TransferFlags& flags);
// Reads every block back and compares it with the image: a bus failure sets
// flags.TransferFailed, the first differing byte "Verification Error." and
// flags.VerifyFailed.
void VerifyControlHead(TransferContext& context, HeadUnit unit, const ControlHeadImage& image,
                       TransferFlags& flags);

// The progress lines: of a read at (26,14), of programming and
// verification at (21,14). block counts from 1.
void ShowHeadReadProgress(host::Console& console, HeadSize size, int block);
void ShowHeadWriteProgress(host::Console& console, HeadSize size, int block);
