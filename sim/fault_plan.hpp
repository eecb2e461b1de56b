#pragma once
// Faults the simulated bus can inject, at given frames or at random by rate:
// each bus failure the driver knows how to report can be provoked on
// purpose. Frames are numbered from 0 in the order the PC starts them,
// retries included, so "frames 3 to 5" can be a read and two of its retries.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class Fault {
  WrongEcho,          // the box echoes a different byte (status 1)
  MissingEcho,        // the box echoes nothing (status 8)
  WrongReplyControl,  // the reply's control byte is not 0x07 (status 4)
  ShortReply,         // the reply stops early (status 2)
  NoReply,            // the device does not answer a read (status 5)
  BadReplyCheck,      // a reply byte is damaged on the way (status 3)
  BytesAfterWrite,    // the device sends bytes after a write or command (status 2)
  WriteRefused,       // the device holds the busy line after a write (status 9)
  BusyStuck,          // the busy line is held (status 7 if for good)
  // Line noise between the PC and the bus: one byte of a frame's exchange
  // (the frame on its way to the bus, its echo or the reply) is changed.
  BitFlip,      // bits of the byte inverted
  DoubledByte,  // the byte arrives twice
  DroppedByte,  // the byte is lost
  GarbledByte,  // another byte in its place
};

// The bytes of one frame's exchange a noise fault can hit, in the order
// they are numbered: the frame's five bytes on their way to the bus, their
// five echoes, the five reply bytes.
inline constexpr int kNoiseSentFirst = 0;
inline constexpr int kNoiseEchoFirst = 5;
inline constexpr int kNoiseReplyFirst = 10;
inline constexpr int kNoisePositions = 15;

bool IsNoise(Fault fault);

struct FaultRule {
  Fault fault = Fault::NoReply;
  // The frames hit: from `first`, `count` of them (0: every one from there).
  int first = 0;
  int count = 1;
  // When above 0, each frame is hit with this probability instead.
  double rate = 0;
  // Only frames to this address (counted among themselves from 0). Echo
  // faults know the address only from frame byte 2 on.
  std::optional<uint16_t> address = std::nullopt;
  // WrongEcho, MissingEcho: the frame byte (0-4). ShortReply: reply bytes
  // sent (1-4). BytesAfterWrite: bytes sent. WrongReplyControl: the control
  // byte sent. -1: the default (0, 3, 1 and 0x05). Noise: the byte of the
  // exchange hit (0-14, see kNoiseSentFirst); -1: one at random.
  int value = -1;
  // BitFlip: the bits inverted; GarbledByte: the byte put in its place.
  // -1: at random (one bit; any other byte).
  int pattern = -1;
  // BusyStuck: how long the line stays busy, in units (0: for good). It
  // starts before frame `first` (before the first frame for 0).
  int units = 0;

  // Frames to `address` seen so far, and times the rule fired.
  int matched = 0;
  int fired = 0;
};

// One noise fault that hits the current frame: which byte of the exchange,
// and what becomes of it.
struct NoiseHit {
  Fault fault = Fault::BitFlip;
  size_t rule = 0;  // index in the plan's rules
  int position = 0;
  uint8_t flip = 0;                      // BitFlip, or a GarbledByte at random
  std::optional<uint8_t> replacement{};  // a GarbledByte given its byte
};

class FaultPlan {
 public:
  void Add(const FaultRule& rule) { rules_.push_back(rule); }
  void Clear() { rules_.clear(); }
  void Seed(uint32_t seed) { random_.seed(seed); }
  std::vector<FaultRule>& Rules() { return rules_; }
  bool Empty() const { return rules_.empty(); }

  // The first rule of one of the given kinds that hits frame `frame`, or
  // null. Each rule is asked at most once per frame. `value_filter`, when
  // given, takes only rules whose value (with its default) equals it.
  FaultRule* Pick(std::initializer_list<Fault> kinds, int frame, std::optional<uint16_t> address,
                  std::optional<int> value_filter = std::nullopt);

  // The noise rules that hit frame `frame`, each with its byte and pattern
  // drawn. Without an address only the rules without one are asked; with
  // one, only the rules for an address (which learn it from frame byte 2
  // on, so they cannot hit the bytes before it).
  std::vector<NoiseHit> Noise(int frame, std::optional<uint16_t> address);

  // True with the given probability.
  bool Roll(double rate) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < rate;
  }

  // The value of a rule with its default filled in.
  static int ValueOf(const FaultRule& rule);

 private:
  bool Hits(FaultRule& rule, int frame, std::optional<uint16_t> address);

  std::vector<FaultRule> rules_;
  std::mt19937 random_{4400};
};

std::string_view FaultName(Fault fault);
// Parses "KIND[,at=N][,count=N][,rate=R][,address=HEX][,value=N][,units=N]
// [,pattern=N]", KIND one of wrong-echo, missing-echo, wrong-control,
// short-reply, no-reply, bad-check, bytes-after-write, write-refused,
// busy-stuck, bit-flip, doubled-byte, dropped-byte, garbled-byte.
// Returns an error text, empty when accepted.
std::string ParseFaultRule(std::string_view text, FaultRule& rule);

}  // namespace sim
