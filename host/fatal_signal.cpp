/*
 * Keeps a small table of clean-up callbacks and runs them when a fatal signal arrives, before the
 * signal's default action ends the process. The installed handler goes through the table, puts the
 * default action back and raises the same signal again. Callbacks fill the table from the front
 * and are not removed.
 */
#include "host/fatal_signal.hpp"

#include <signal.h>

#include <array>
#include <atomic>
#include <cstddef>

namespace host {

namespace {

// A signal handler reaches only static data, so the list is a fixed table of
// lock-free slots: a handler never sees a half-written entry.
constexpr size_t kRestorerLimit = 8;
std::array<std::atomic<FatalSignalRestorer>, kRestorerLimit> g_restorers{};
static_assert(std::atomic<FatalSignalRestorer>::is_always_lock_free);

constexpr std::array kFatalSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                      SIGBUS,  SIGFPE, SIGILL, SIGABRT};

void OnFatalSignal(int sig) {
  RunFatalSignalRestorers();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  // The signal is blocked while its handler runs, so this one stays pending and takes the default
  // action on return.
  raise(sig);
}

}  // namespace

void InstallFatalSignalHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnFatalSignal;
  for (int sig : kFatalSignals) {
    struct sigaction old {};
    sigaction(sig, &action, &old);
    if (old.sa_handler == SIG_IGN) sigaction(sig, &old, nullptr);
  }
}

bool AddFatalSignalRestorer(FatalSignalRestorer restorer) {
  for (auto& slot : g_restorers) {
    FatalSignalRestorer expected = nullptr;
    // A failed exchange puts the slot's current value in expected, which is how a repeated
    // restorer is recognised.
    if (slot.compare_exchange_strong(expected, restorer) || expected == restorer) return true;
  }
  return false;
}

void RunFatalSignalRestorers() {
  for (auto& slot : g_restorers) {
    if (FatalSignalRestorer restorer = slot.load()) restorer();
  }
}

}  // namespace host
