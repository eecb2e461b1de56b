/*
 * Answers reads and writes from a block of memory and keeps a log of them. Offset maps bus
 * addresses to memory for both. Writes pass the preparation list first, then the range and
 * preparation checks, and only then reach memory.
 */
#include "sim/sim_device.hpp"

#include <algorithm>

namespace sim {

SimDevice::SimDevice(std::string name, uint8_t select_code, uint16_t base,
                     std::vector<uint8_t> memory)
    : name_(std::move(name)), select_code_(select_code), base_(base), memory_(std::move(memory)) {}

// With base 0x8000 and 256 bytes, 0x80FF gives 255 and 0x8100 gives nothing.
std::optional<int> SimDevice::Offset(uint16_t address) const {
  if (address < base_) return std::nullopt;
  const int offset = address - base_;
  if (offset >= static_cast<int>(memory_.size())) return std::nullopt;
  return offset;
}

bool SimDevice::Contains(uint16_t address) const {
  return Offset(address).has_value();
}

void SimDevice::SetPreparation(std::vector<uint16_t> addresses, bool required) {
  preparation_ = std::move(addresses);
  preparation_required_ = required;
}

void SimDevice::Select() {
  ++record_.selects;
  // Each select asks for a new preparation; one preparation then serves every write up to the next
  // select.
  prepared_ = false;
}

std::optional<uint8_t> SimDevice::Read(uint16_t address) {
  const std::optional<int> offset = Offset(address);
  if (!offset) return std::nullopt;
  ++record_.reads;
  return memory_[static_cast<size_t>(*offset)];
}

WriteOutcome SimDevice::Write(uint16_t address, uint8_t value) {
  // Checked before memory, so a preparation address inside the memory range is never stored to.
  if (std::find(preparation_.begin(), preparation_.end(), address) != preparation_.end()) {
    record_.preparations.emplace_back(address, value);
    prepared_ = true;
    return WriteOutcome::Preparation;
  }
  const std::optional<int> offset = Offset(address);
  if (!offset || (preparation_required_ && !prepared_)) {
    ++record_.refused;
    return WriteOutcome::Refused;
  }
  ++record_.writes;
  // With 256 bytes and a tail of 16, offsets 240 to 255 count.
  if (*offset >= static_cast<int>(memory_.size()) - tail_length_) ++record_.tail_writes;
  memory_[static_cast<size_t>(*offset)] = value;
  record_.written.push_back(*offset);
  return WriteOutcome::Stored;
}

}  // namespace sim
