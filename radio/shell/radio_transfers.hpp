#pragma once
// The radio's transfer chains, as the input selection (R) and OUTPUT
// SELECTION (P, M, A) run them and kvtool runs them without the screens:
// which devices, in which order, with which pauses. The caller is told of
// each step just before it runs (the screens put up its title) and learns
// which step failed; what the user sees of the failure is on the context's
// message line.

#include <functional>

#include "common/link/eeprom_transfer.hpp"
#include "radio/model/code_plug.hpp"
#include "radio/model/installed_options.hpp"

enum class RadioStep {
  ReadRadio,
  ReadSignallingBoard,
  ReadEncryptionBoard,
  ProgramRadio,
  VerifyRadio,
  ProgramSignallingBoard,
  VerifySignallingBoard,
  ProgramEncryptionBoard,
  VerifyEncryptionBoard,
};

// The option boards a chain includes.
struct RadioBoards {
  bool signalling = false;
  bool encryption = false;
};

// The boards the code plug says are fitted, which a read brings in. The
// 1200-series board counts as fitted whenever the option does (bit 7 of
// the signalling section with bit 0 of its next byte), so its image is read
// for every such code plug and never programmed back as zeros.
RadioBoards FittedBoards(const CodePlug& plug);
// The boards the options select, which programming writes: the 1200-series
// board for standard 1200-series or smart status, the encryption board for
// advanced encryption.
RadioBoards SelectedBoards(const InstalledOptions& options);
// The code plug's own word on the 1200-series kind, which decides the
// board's check range: standard, not smart status.
bool Standard1200(const CodePlug& plug);

struct RadioChainResult {
  bool done = true;
  // The step that failed, when !done, with its flags.
  RadioStep failed = RadioStep::ReadRadio;
  TransferFlags flags;
  // --changed-only: the device is of another size class than the code plug
  // (nothing was written).
  bool size_differs = false;
};

// Told of each step just before it runs.
using RadioStepShown = std::function<void(RadioStep)>;

// R: the radio EEPROM, then the boards its code plug says are fitted.
RadioChainResult ReadRadioChain(TransferContext& context, CodePlug& plug,
                                const RadioStepShown& shown);
// P: the radio with its own tail kept, its verification, then each board
// with its verification; the first failure stops the chain.
RadioChainResult ProgramRadioChain(TransferContext& context, CodePlug& plug, RadioBoards boards,
                                   const RadioStepShown& shown);
// M or A: one board and its verification, with no pause before it.
RadioChainResult ProgramBoardChain(TransferContext& context, CodePlug& plug, bool signalling,
                                   const RadioStepShown& shown);
// What P would leave in the devices, compared with them without writing:
// the radio's tail read into the code plug and the checksum stored, the
// board check bytes stored, then each device read back and compared.
RadioChainResult VerifyRadioChain(TransferContext& context, CodePlug& plug, RadioBoards boards,
                                  const RadioStepShown& shown);
// P writing only what differs: the radio read first (its tail then kept as
// P keeps it), only the bytes that differ written and read back; each
// board read and, when its image (check bytes stored) differs, programmed
// and verified whole. Nothing differs, nothing is written.
RadioChainResult ProgramChangedRadioChain(TransferContext& context, CodePlug& plug,
                                          RadioBoards boards, const RadioStepShown& shown);
