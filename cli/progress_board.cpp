/*
 * Draws a progress line for each port and redraws it in place as its job reports. A job calls
 * Update on its own PortLine, which formats the text and passes it to Draw, where a lock keeps the
 * escape sequences of different threads apart. The constructor leaves the cursor below the last
 * line, and Draw counts its moves from there, so other output to the stream while jobs run would
 * shift the lines.
 */
#include "cli/progress_board.hpp"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kBarWidth = 20;
constexpr int64_t kBlock = 256;

std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

}  // namespace

class ProgressBoard::PortLine : public JobProgress {
 public:
  PortLine(ProgressBoard& board, size_t index, std::string port)
      : board_(board), index_(index), port_(std::move(port)) {}

  void Update(std::string_view step, int64_t bytes_done, int64_t bytes_expected,
              int64_t bus_us) override {
    // Reads port_width_ without the lock, as it does not change after the constructor.
    std::string text = Format(port_, board_.port_width_, step, bytes_done, bytes_expected, bus_us);
    // Only a changed line is drawn again.
    if (text == last_) return;
    last_ = text;
    board_.Draw(index_, text);
  }

 private:
  ProgressBoard& board_;
  size_t index_;
  std::string port_;
  std::string last_;
};

ProgressBoard::ProgressBoard(std::ostream& err, const std::vector<std::string>& ports, bool show)
    : err_(err), show_(show) {
  for (const std::string& port : ports) port_width_ = std::max(port_width_, port.size());
  for (size_t i = 0; i < ports.size(); ++i) {
    lines_.push_back(std::make_unique<PortLine>(*this, i, ports[i]));
  }
  if (!show_) return;
  // One line for each port, below which the cursor waits.
  for (const std::string& port : ports) err_ << Padded(port, port_width_) << '\n';
  err_.flush();
}

ProgressBoard::~ProgressBoard() = default;

JobProgress& ProgressBoard::Line(size_t index) {
  return *lines_[index];
}

void ProgressBoard::Draw(size_t index, const std::string& text) {
  if (!show_) return;
  const std::lock_guard<std::mutex> hold(lock_);
  // With three ports, index 0 goes up 3 lines and index 2 goes up 1, then down by the same number.
  const size_t up = lines_.size() - index;
  err_ << "\x1b[" << up << "A\r\x1b[2K" << text << "\x1b[" << up << "B\r";
  err_.flush();
}

std::string ProgressBoard::Format(const std::string& port, size_t port_width, std::string_view step,
                                  int64_t bytes_done, int64_t bytes_expected, int64_t bus_us) {
  // Estimates can fall short; taking the larger number keeps filled within the bar's width.
  const int64_t expected = std::max(bytes_expected, bytes_done);
  const int64_t blocks = (expected + kBlock - 1) / kBlock;
  const int64_t done = bytes_done / kBlock;
  // 1024 of 4096 bytes fill 5 of 20 places and show 4/16 blocks; after 2 s on the bus, 6 s are
  // left.
  const int filled = expected > 0 ? static_cast<int>(bytes_done * kBarWidth / expected) : 0;
  std::string bar = "[" + std::string(static_cast<size_t>(filled), '#') +
                    std::string(static_cast<size_t>(kBarWidth - filled), '.') + "]";
  char counts[64];
  std::snprintf(counts, sizeof counts, "%3lld/%-3lld blocks", static_cast<long long>(done),
                static_cast<long long>(blocks));
  std::string text =
      Padded(port, port_width) + "  " + Padded(std::string(step), 32) + " " + bar + " " + counts;
  if (bytes_done > 0 && expected > bytes_done) {
    // The rest at the pace so far.
    const int64_t left_s = bus_us * (expected - bytes_done) / bytes_done / 1'000'000;
    char left[32];
    std::snprintf(left, sizeof left, "  %lld:%02lld left", static_cast<long long>(left_s / 60),
                  static_cast<long long>(left_s % 60));
    text += left;
  }
  return text;
}
