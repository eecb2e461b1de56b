#pragma once
// One simulated bus device: an EEPROM that answers from a first bus address
// when it is selected with its select code, with what it was asked recorded
// for tests. Boards take preparation writes at their own address; the radio
// owns a tail of bytes at the end of its memory.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

enum class WriteOutcome {
  Stored,
  // A preparation write: taken, not stored.
  Preparation,
  // Not taken: the device holds the busy line to say so.
  Refused,
};

class SimDevice {
 public:
  SimDevice(std::string name, uint8_t select_code, uint16_t base, std::vector<uint8_t> memory);

  const std::string& Name() const { return name_; }
  uint8_t SelectCode() const { return select_code_; }
  uint16_t Base() const { return base_; }
  std::vector<uint8_t>& Memory() { return memory_; }
  const std::vector<uint8_t>& Memory() const { return memory_; }
  bool Contains(uint16_t address) const;

  // Writes at these addresses prepare the device. With `required`, memory
  // writes are refused until a preparation write has come since the last
  // select.
  void SetPreparation(std::vector<uint16_t> addresses, bool required);
  // The last `length` bytes of memory belong to the device itself; writes
  // to them are counted.
  void SetOwnedTail(int length) { tail_length_ = length; }

  // The bus side.
  void Select();
  std::optional<uint8_t> Read(uint16_t address);
  WriteOutcome Write(uint16_t address, uint8_t value);

  struct Record {
    int selects = 0;
    int reads = 0;
    int writes = 0;
    int refused = 0;
    int tail_writes = 0;
    // Preparation writes in order: address, data.
    std::vector<std::pair<uint16_t, uint8_t>> preparations;
    // Memory offsets written, in order.
    std::vector<int> written;
  };
  const Record& Log() const { return record_; }
  void ClearLog() { record_ = Record{}; }

 private:
  std::optional<int> Offset(uint16_t address) const;

  std::string name_;
  uint8_t select_code_;
  uint16_t base_;
  std::vector<uint8_t> memory_;
  std::vector<uint16_t> preparation_;
  bool preparation_required_ = false;
  bool prepared_ = false;
  int tail_length_ = 0;
  Record record_;
};

}  // namespace sim
