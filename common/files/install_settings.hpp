#pragma once
// The installation settings: "INSTALL.DTA" in the current directory holds
// one 16-bit word, low byte first, whose bit 15 chooses COM2 over COM1; both
// programs share it. Also the radio description confirmation and the two
// radio power warnings that come before and after every transfer.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/host.hpp"

inline constexpr std::string_view kInstallFileName = "INSTALL.DTA";
// The word used when there is no installation file: COM1.
inline constexpr uint16_t kDefaultInstallWord = 0x0101;
inline constexpr uint16_t kInstallCom2Bit = 0x8000;
// The bits kept from the old word when the install screen writes a new one.
inline constexpr uint16_t kInstallKeptBits = 0x007F;

// Fills install_word from "INSTALL.DTA". A missing file gives COM1 and its
// message; an unreadable one leaves install_word as it was.
void ReadInstallFile(host::Host& host, uint16_t& install_word);

// The INSTALL PROGRAM screen: chooses the COM port and writes
// "INSTALL.DTA" (the new choice holds for this run even if the write fails).
// The caller then rebuilds its port word and calibrates again.
void InstallProgram(host::Host& host, uint16_t& install_word);

// Shows the description and asks whether it is correct, or asks for a new
// one; returns only when a description other than the single blank has
// been confirmed.
void ConfirmRadioDescription(host::Console& console, std::string& description);

// Power warnings before reading or programming, and after a transfer that
// reached the radio. Each discards the keys already waiting, then returns
// after the next key.
void WarnRadioOn(host::Console& console);
void WarnDisconnectRadio(host::Console& console);
