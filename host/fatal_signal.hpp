#pragma once
// What a fatal signal must put back before it ends the program. The
// terminal's signal handler runs the restorers listed here, then lets the
// signal take its course; the serial line lists one, so that a program
// killed during a transfer leaves the port as it found it. A restorer runs
// inside a signal handler: it may make async-signal-safe calls only, on data
// it has kept ready beforehand.

namespace host {

using FatalSignalRestorer = void (*)();

// Lists a restorer; listing it again changes nothing. False when the list
// is full.
bool AddFatalSignalRestorer(FatalSignalRestorer restorer);

// Runs every listed restorer. Async-signal-safe.
void RunFatalSignalRestorers();

// For a program without the full-screen terminal, which installs its own
// (kvtool): termination and crash signals run the restorers, then take
// their course. A signal the program was started ignoring stays ignored.
void InstallFatalSignalHandlers();

}  // namespace host
