/*
 * Checks how bits of one byte per mode, the slaved byte, are shared out among several radio
 * options. An allocation byte marks the bits taken and owner bytes say whose they are, so
 * inserting, removing and rebuilding must move allocation, owner bytes and mode slots in step.
 * Most tests take a blank plug, set these bytes by hand, fill the slots with a pattern, run one
 * operation and derive the expected slots from values saved beforehand. The last test stores
 * extreme record widths and checks that bytes outside the valid slots keep their contents.
 */
#include "radio/model/slaved_bits.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "radio/model/mode_table.hpp"

namespace {

namespace map = CodePlugMap;

CodePlug Blank(uint8_t size_class) {
  CodePlug plug;
  BlankCodePlug(plug, size_class);
  SetModeLimits(plug, size_class);
  TakeWorkingCopies(plug);
  return plug;
}

// Valid just for modes whose slot lies inside the image: SlavedByteOffset gives -1 for the others,
// and that must not be used as an index.
uint8_t Slot(const CodePlug& plug, int mode) {
  return plug.Byte(SlavedByteOffset(plug, mode));
}

// A distinct byte for every slot, so a move shows in each of them.
void FillSlots(CodePlug& plug, uint8_t mask) {
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    // Because 37 is odd, the unmasked bytes differ for up to 256 modes. A narrow mask makes them
    // repeat: with 0x07, modes 1, 2 and 3 get 0, 5 and 2, and eight modes in a row cover all eight
    // patterns. The mask keeps the pattern inside the allocated bits.
    plug.Byte(SlavedByteOffset(plug, mode)) = static_cast<uint8_t>((mode * 37 + 11) & mask);
  }
}

TEST(FindOwnedBit, CountsSetBitsFromTheTop) {
  struct Case {
    uint8_t owner;
    int k;
    int bit;
  };
  // k counts from 1 at the highest set bit. 0x0C has bits 3 and 2 set, so k = 1 gives 3, k = 2
  // gives 2 and k = 3 finds nothing; k = 0 finds nothing either.
  const Case cases[] = {
      {0x00, 1, kNoOwnedBit}, {0x80, 1, 7}, {0x0C, 1, 3},           {0x0C, 2, 2},
      {0x0C, 3, kNoOwnedBit}, {0xFF, 8, 0}, {0x05, 0, kNoOwnedBit}, {0x05, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindOwnedBit(c.owner, c.k), c.bit) << int(c.owner) << " k " << c.k;
  }
}

TEST(SetOwnerBit, OnlyOneOrZeroChangesTheBit) {
  struct Case {
    uint8_t before;
    int bit;
    int on;
    uint8_t after;
  };
  // Bit 3 is set by 1 and cleared by 0, while 2 and -1 leave the byte alone. The last two rows
  // show that a bit number outside 0 to 7 changes nothing.
  const Case cases[] = {{0x00, 3, 1, 0x08},  {0xFF, 3, 0, 0xF7}, {0x00, 3, 2, 0x00},
                        {0xFF, 3, -1, 0xFF}, {0x00, 8, 1, 0x00}, {0x00, -1, 1, 0x00}};
  for (const Case& c : cases) {
    uint8_t owner = c.before;
    SetOwnerBit(owner, c.bit, c.on);
    EXPECT_EQ(owner, c.after) << "bit " << c.bit << " on " << c.on;
  }
}

TEST(InsertSlavedBits, OpensZeroBitsInEverySlotAndOwnerByte) {
  for (uint8_t size : {kSize2K, kSize8K}) {
    CodePlug plug = Blank(size);
    plug.Byte(map::UserModeCount) = 3;
    plug.Byte(map::TotalModeCount) = 3;
    plug.Byte(map::SlavedAllocation) = 0x07;
    FillSlots(plug, 0x07);
    OwnerByte(plug, SlavedOwner::Encryption) = 0x01;
    OwnerByte(plug, SlavedOwner::Dtmf) = 0x06;
    std::vector<uint8_t> before;
    for (int mode = 1; mode <= plug.MaxModes; ++mode) before.push_back(Slot(plug, mode));

    // Preset to true, so the check for false fails unless the call itself writes the flag.
    bool overflow = true;
    // Two new bits open at position 1. Bit 0 stays where it is, old bits 2-1 become bits 4-3, and
    // the allocation grows from 0x07 to 0x1F.
    InsertSlavedBits(plug, 2, 1, overflow);

    EXPECT_FALSE(overflow);
    EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x1F);
    EXPECT_EQ(OwnerByte(plug, SlavedOwner::Encryption), 0x01);
    EXPECT_EQ(OwnerByte(plug, SlavedOwner::Dtmf), 0x18);
    // Every slot of the capacity moves, used or not.
    for (int mode = 1; mode <= plug.MaxModes; ++mode) {
      const uint8_t b = before[static_cast<size_t>(mode - 1)];
      // Worked example: mode 2 holds 5 before. Its bit 0 stays, its bit 2 moves to bit 4, and the
      // slot becomes 0x11 with zeros in the opened bits 2-1.
      EXPECT_EQ(Slot(plug, mode), (b & 0x01) | ((b & 0x06) << 2)) << "mode " << mode;
    }
  }
}

TEST(InsertSlavedBits, TooFewFreeBitsChangeNothing) {
  struct Case {
    uint8_t allocation;
    int n;
    bool overflow;
  };
  // 0x3F has two free bits, so three more overflow and two just fit. Eight bits into an empty
  // allocation are the largest insertion that can succeed.
  const Case cases[] = {{0xFF, 1, true}, {0x3F, 3, true}, {0x3F, 2, false}, {0x00, 8, false}};
  for (const Case& c : cases) {
    CodePlug plug = Blank(kSize2K);
    plug.Byte(map::SlavedAllocation) = c.allocation;
    FillSlots(plug, c.allocation);
    const CodePlug before = plug;
    // Starts as the opposite of the expected result, so a call that never writes the flag fails in
    // both directions.
    bool overflow = !c.overflow;
    InsertSlavedBits(plug, c.n, 0, overflow);
    EXPECT_EQ(overflow, c.overflow) << int(c.allocation) << " + " << c.n;
    if (c.overflow) {
      EXPECT_EQ(plug.image, before.image);
    }
  }
}

// Three options: encryption bits 1-0, 600-series bit 2, DTMF bits 4-3.
void ThreeOwners(CodePlug& plug) {
  // The allocation equals the union of the three owner bytes, 0x03, 0x04 and 0x18. A test that
  // changes one of them must keep the others in agreement.
  plug.Byte(map::SlavedAllocation) = 0x1F;
  OwnerByte(plug, SlavedOwner::Encryption) = 0x03;
  OwnerByte(plug, SlavedOwner::Signalling600) = 0x04;
  OwnerByte(plug, SlavedOwner::Dtmf) = 0x18;
  FillSlots(plug, 0x1F);
}

TEST(RemoveSlavedBits, HigherFieldsMoveDownWithTheirValues) {
  CodePlug plug = Blank(kSize8K);
  ThreeOwners(plug);
  // Field values are saved by owner rather than by bit position, since the positions are what the
  // removal changes.
  std::vector<int> dtmf;
  std::vector<int> sig600;
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    dtmf.push_back(ReadSlavedField(plug, mode, SlavedOwner::Dtmf, 2, 2));
    sig600.push_back(ReadSlavedField(plug, mode, SlavedOwner::Signalling600, 1, 1));
  }

  RemoveSlavedBits(plug, 2, 0);  // the encryption field

  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x07);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Encryption), 0x00);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Signalling600), 0x01);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Dtmf), 0x06);
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    EXPECT_EQ(ReadSlavedField(plug, mode, SlavedOwner::Dtmf, 2, 2), dtmf[size_t(mode - 1)]);
    EXPECT_EQ(ReadSlavedField(plug, mode, SlavedOwner::Signalling600, 1, 1),
              sig600[size_t(mode - 1)]);
    // The moved fields now end at bit 2. Bits left set above that would be stale copies that no
    // option owns.
    EXPECT_EQ(Slot(plug, mode) & 0xF8, 0) << "mode " << mode;
  }
}

TEST(RebuildSlavedBits, ClosesHolesAndDropsBitsNobodyOwns) {
  CodePlug plug = Blank(kSize2K);
  // Bits 0 and 2 owned, bit 1 a hole; the allocation byte itself is wrong.
  plug.Byte(map::SlavedAllocation) = 0xF0;
  OwnerByte(plug, SlavedOwner::PttId) = 0x01;
  OwnerByte(plug, SlavedOwner::Signalling1200) = 0x04;
  FillSlots(plug, 0xFF);
  std::vector<uint8_t> before;
  for (int mode = 1; mode <= plug.MaxModes; ++mode) before.push_back(Slot(plug, mode));

  // The new layout comes from the owner bytes, not from the wrong allocation byte. Owned bits 0
  // and 2 close up to bits 0 and 1, so a slot holding 0x55 becomes 0x03.
  RebuildSlavedBits(plug);

  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0x03);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::PttId), 0x01);
  EXPECT_EQ(OwnerByte(plug, SlavedOwner::Signalling1200), 0x02);
  for (int mode = 1; mode <= plug.MaxModes; ++mode) {
    const uint8_t b = before[static_cast<size_t>(mode - 1)];
    EXPECT_EQ(Slot(plug, mode), (b & 0x01) | ((b & 0x04) >> 1)) << "mode " << mode;
  }
}

// With no owner at all the rebuilt allocation is empty, even though the stored one claimed four
// bits, and the slot contents go with it.
TEST(RebuildSlavedBits, NothingOwnedClearsEverySlot) {
  CodePlug plug = Blank(kSize2K);
  plug.Byte(map::SlavedAllocation) = 0x0F;
  FillSlots(plug, 0xFF);
  RebuildSlavedBits(plug);
  EXPECT_EQ(plug.Byte(map::SlavedAllocation), 0);
  for (int mode = 1; mode <= plug.MaxModes; ++mode) EXPECT_EQ(Slot(plug, mode), 0);
}

TEST(SlavedFields, AFieldTheOptionDoesNotOwnReadsNeutralAndIsNotWritten) {
  CodePlug plug = Blank(kSize2K);
  ThreeOwners(plug);
  const CodePlug before = plug;
  EXPECT_EQ(ReadSlavedField(plug, 1, SlavedOwner::PttId, 1, 1), 0);
  EXPECT_FALSE(WriteSlavedField(plug, 1, SlavedOwner::PttId, 1, 1, 1));
  // DTMF owns two bits, so there is no third one to place the field at, and the write is refused
  // as a whole.
  EXPECT_FALSE(WriteSlavedField(plug, 1, SlavedOwner::Dtmf, 3, 2, 3));
  EXPECT_EQ(plug.image, before.image);
  EXPECT_TRUE(WriteSlavedField(plug, 5, SlavedOwner::Dtmf, 2, 2, 2));
  EXPECT_EQ(ReadSlavedField(plug, 5, SlavedOwner::Dtmf, 2, 2), 2);
  // The three bits below the DTMF field belong to the other two options and must survive the
  // write.
  EXPECT_EQ(Slot(plug, 5) & 0x07, Slot(before, 5) & 0x07);
}

TEST(SlavedFields, AWriteLeavesABitOfTheFieldThatAnotherOptionOwns) {
  // An image from elsewhere: encryption owns bits 2 and 0, so its field at
  // k = 2 is bits 1-0, but DTMF owns bit 1.
  CodePlug plug = Blank(kSize2K);
  plug.Byte(map::SlavedAllocation) = 0x07;
  OwnerByte(plug, SlavedOwner::Encryption) = 0x05;
  OwnerByte(plug, SlavedOwner::Dtmf) = 0x02;
  const struct {
    uint8_t before;
    int value;
    uint8_t after;
  } cases[] = {{0x00, 3, 0x01}, {0x02, 0, 0x02}, {0x06, 1, 0x07}, {0x03, 2, 0x02}};
  // Just bit 0 follows the value here. With 0x03 before and value 2, bit 0 is cleared and bit 1
  // stays set because DTMF owns it, giving 0x02. The write still returns true although one bit of
  // the field was skipped.
  for (const auto& c : cases) {
    plug.Byte(SlavedByteOffset(plug, 3)) = c.before;
    EXPECT_TRUE(WriteSlavedField(plug, 3, SlavedOwner::Encryption, 2, 2, c.value));
    EXPECT_EQ(Slot(plug, 3), c.after) << int(c.before) << " value " << c.value;
  }
}

// A record width from the image that would put slots past the EEPROM, or a
// width too short to hold the slaved byte, never reaches outside: after
// inserting, removing and rebuilding, every byte but the slaved bytes that
// fit (worked out here from the width, not by the code under test), the
// owner bytes and the allocation byte is as it was.
TEST(SlavedBits, SlotsOutsideTheEepromOrRecordAreLeftAlone) {
  struct Case {
    uint8_t size;
    int width;
    int slots;  // leading mode slots whose slaved byte lies inside the EEPROM
  };
  const Case cases[] = {{kSize8K, 255, 32}, {kSize2K, 200, 9}, {kSize2K, 10, 0}};
  for (const Case c : cases) {
    CodePlug plug = Blank(c.size);
    plug.Byte(map::ModeRecordWidth) = static_cast<uint8_t>(c.width);
    // Blank took its working copies while the old width was stored, so they are taken again after
    // the edit.
    TakeWorkingCopies(plug);
    // A nonzero pattern makes a stray write of zeros or a shifted byte visible. The allocation and
    // owner bytes are set after it, so the fill cannot overwrite them.
    for (int i = map::ModeTableStart; i < kImageSize; ++i) plug.Byte(i) = 0x5A;
    plug.Byte(map::SlavedAllocation) = 0x01;
    OwnerByte(plug, SlavedOwner::Dtmf) = 0x01;
    const CodePlug before = plug;
    std::vector<bool> may_change(kImageSize, false);
    for (int mode = 1; mode <= c.slots; ++mode) {
      const int offset = map::ModeTableStart + (mode - 1) * c.width + map::ModeSlavedByte;
      may_change[static_cast<size_t>(offset)] = true;
      EXPECT_EQ(SlavedByteOffset(plug, mode), offset) << "width " << c.width << " mode " << mode;
    }
    for (int mode = c.slots + 1; mode <= plug.MaxModes; ++mode) {
      EXPECT_EQ(SlavedByteOffset(plug, mode), -1) << "width " << c.width << " mode " << mode;
    }
    may_change[map::SlavedAllocation] = true;
    for (SlavedOwner owner : kSlavedOwners) {
      if (owner == SlavedOwner::Signalling1200) continue;
      // The pointer difference turns the reference into an image index, which holds just for owner
      // bytes stored inside plug.image.
      may_change[static_cast<size_t>(&OwnerByte(plug, owner) - plug.image.data())] = true;
    }

    bool overflow = false;
    // The DTMF bit moves from 0x01 to 0x02 here and the removal brings it back, so the rebuild
    // finds nothing to close and the owner byte ends as it began.
    InsertSlavedBits(plug, 1, 0, overflow);
    RemoveSlavedBits(plug, 1, 0);
    RebuildSlavedBits(plug);

    EXPECT_EQ(OwnerByte(plug, SlavedOwner::Dtmf), 0x01);
    for (int i = 0; i < kImageSize; ++i) {
      if (may_change[static_cast<size_t>(i)]) continue;
      ASSERT_EQ(plug.Byte(i), before.Byte(i)) << "width " << c.width << " byte " << i;
    }
  }
}

}  // namespace
