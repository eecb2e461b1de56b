#pragma once
// kvtool's progress on standard error: one line per port, each with its
// step, a bar of the blocks done and the time left, redrawn in place while
// the jobs run on their threads.

#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "cli/port_job.hpp"

class ProgressBoard {
 public:
  // Shows nothing unless `show` (standard error a terminal, no --quiet).
  ProgressBoard(std::ostream& err, const std::vector<std::string>& ports, bool show);
  ~ProgressBoard();
  ProgressBoard(const ProgressBoard&) = delete;
  ProgressBoard& operator=(const ProgressBoard&) = delete;

  // The progress of the job on port `index`; safe to call from its thread.
  JobProgress& Line(size_t index);

  // The text of one line: port, step, bar, blocks and time left.
  static std::string Format(const std::string& port, size_t port_width, std::string_view step,
                            int64_t bytes_done, int64_t bytes_expected, int64_t bus_us);

 private:
  class PortLine;
  void Draw(size_t index, const std::string& text);

  std::ostream& err_;
  bool show_;
  size_t port_width_ = 0;
  std::mutex lock_;
  std::vector<std::unique_ptr<PortLine>> lines_;
};
