#include "radio/shell/radio_transfers.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "common/link/bus_map.hpp"

namespace map = CodePlugMap;

namespace {

RadioEepromImage RadioImageOf(CodePlug& plug) {
  return RadioEepromImage{plug.SizeClass, plug.image, [&plug] { StoreChecksum(plug); }};
}

int RadioBytes(uint8_t size_class) {
  return size_class == kSize2K ? BusMap::kRadioSize2K : BusMap::kRadioSize8K;
}

// One step of a chain: the pause before the caller is told of it, the one
// between that and the operation, and the one after the operation.
struct StepPlan {
  RadioStep step;
  int pause_before = 0;
  int pause_shown = 0;
  int pause_after = 0;
};

// Runs the operation of one step on the code plug.
void RunOperation(TransferContext& context, CodePlug& plug, RadioStep step, TransferFlags& flags) {
  switch (step) {
    case RadioStep::ReadRadio:
      ReadRadioEeprom(context, RadioImageOf(plug), flags);
      return;
    case RadioStep::ReadSignallingBoard:
      ReadSignallingBoard(context, plug.SignallingBoardImage, flags);
      return;
    case RadioStep::ReadEncryptionBoard:
      ReadEncryptionBoard(context, plug.EncryptionBoardImage, flags);
      return;
    case RadioStep::ProgramRadio:
      ProgramRadioEeprom(context, RadioImageOf(plug), flags);
      return;
    case RadioStep::VerifyRadio:
      VerifyRadioEeprom(context, RadioImageOf(plug), flags);
      return;
    case RadioStep::ProgramSignallingBoard:
      ProgramSignallingBoard(context, plug.SignallingBoardImage, Standard1200(plug), flags);
      return;
    case RadioStep::VerifySignallingBoard:
      VerifySignallingBoard(context, plug.SignallingBoardImage, flags);
      return;
    case RadioStep::ProgramEncryptionBoard:
      ProgramEncryptionBoard(context, plug.EncryptionBoardImage, flags);
      return;
    case RadioStep::VerifyEncryptionBoard:
      VerifyEncryptionBoard(context, plug.EncryptionBoardImage, flags);
      return;
  }
}

// Tells the caller of a step with its pauses around it, runs `operation`
// and records a failure in result. False when the step failed.
template <typename Operation>
bool RunStep(TransferContext& context, const StepPlan& plan, const RadioStepShown& shown,
             RadioChainResult& result, Operation operation) {
  if (plan.pause_before > 0) PauseTransfer(context, plan.pause_before);
  if (shown) shown(plan.step);
  if (plan.pause_shown > 0) PauseTransfer(context, plan.pause_shown);
  TransferFlags flags;
  operation(flags);
  if (plan.pause_after > 0) PauseTransfer(context, plan.pause_after);
  if (!flags.TransferFailed && !flags.VerifyFailed) return true;
  result.done = false;
  result.failed = plan.step;
  result.flags = flags;
  return false;
}

// Runs the steps in turn until one fails.
RadioChainResult RunChain(TransferContext& context, CodePlug& plug, std::span<const StepPlan> steps,
                          const RadioStepShown& shown) {
  RadioChainResult result;
  for (const StepPlan& plan : steps) {
    if (!RunStep(context, plan, shown, result,
                 [&](TransferFlags& flags) { RunOperation(context, plug, plan.step, flags); })) {
      break;
    }
  }
  return result;
}

// A board's programming and verification as P runs them: a pause before
// programming (none for M and A), a pause before the verification title.
void AddBoardSteps(std::vector<StepPlan>& steps, bool signalling, bool pause_first) {
  const int first = pause_first ? 1000 : 0;
  if (signalling) {
    steps.push_back({RadioStep::ProgramSignallingBoard, 0, first, 0});
    steps.push_back({RadioStep::VerifySignallingBoard, 1000, 0, 0});
  } else {
    steps.push_back({RadioStep::ProgramEncryptionBoard, 0, first, 0});
    steps.push_back({RadioStep::VerifyEncryptionBoard, 1000, 0, 0});
  }
}

// The image of a board with the check bytes programming stores, on a copy;
// false when a check range runs past the image.
template <size_t N>
bool BoardAsProgrammed(const CodePlug& plug, bool signalling, std::array<uint8_t, N>& board) {
  return signalling ? StoreSignallingBoardCheck(board, Standard1200(plug))
                    : StoreEncryptionBoardChecks(board);
}

}  // namespace

RadioBoards FittedBoards(const CodePlug& plug) {
  return RadioBoards{(plug.Byte(map::SignallingSection) & 0x80) != 0 &&
                         (plug.Byte(map::SignallingSection + 1) & 0x01) != 0,
                     (plug.Byte(map::EncryptionSection) & 0x83) == 0x82};
}

RadioBoards SelectedBoards(const InstalledOptions& options) {
  return RadioBoards{options.Signalling1200 || options.SmartStatus,
                     static_cast<bool>(options.AdvancedEncryption)};
}

bool Standard1200(const CodePlug& plug) {
  const uint8_t first = plug.Byte(map::SignallingSection);
  const uint8_t second = plug.Byte(map::SignallingSection + 1);
  return (first & 0x80) != 0 && (second & 0x01) != 0 && (second & 0x02) == 0;
}

RadioChainResult ReadRadioChain(TransferContext& context, CodePlug& plug,
                                const RadioStepShown& shown) {
  RadioChainResult result =
      RunChain(context, plug, std::array{StepPlan{RadioStep::ReadRadio}}, shown);
  if (!result.done) return result;
  // The boards the radio's own code plug names, each between a pause for
  // the board to wake and one for it to settle.
  const RadioBoards fitted = FittedBoards(plug);
  std::vector<StepPlan> boards;
  if (fitted.signalling) boards.push_back({RadioStep::ReadSignallingBoard, 0, 1000, 500});
  if (fitted.encryption) boards.push_back({RadioStep::ReadEncryptionBoard, 0, 1000, 500});
  return RunChain(context, plug, boards, shown);
}

RadioChainResult ProgramRadioChain(TransferContext& context, CodePlug& plug, RadioBoards boards,
                                   const RadioStepShown& shown) {
  std::vector<StepPlan> steps = {{RadioStep::ProgramRadio}, {RadioStep::VerifyRadio, 1000, 0, 0}};
  if (boards.signalling) AddBoardSteps(steps, true, true);
  if (boards.encryption) AddBoardSteps(steps, false, true);
  return RunChain(context, plug, steps, shown);
}

RadioChainResult ProgramBoardChain(TransferContext& context, CodePlug& plug, bool signalling,
                                   const RadioStepShown& shown) {
  std::vector<StepPlan> steps;
  AddBoardSteps(steps, signalling, false);
  return RunChain(context, plug, steps, shown);
}

RadioChainResult VerifyRadioChain(TransferContext& context, CodePlug& plug, RadioBoards boards,
                                  const RadioStepShown& shown) {
  RadioChainResult result;
  const StepPlan radio{RadioStep::VerifyRadio};
  if (!RunStep(context, radio, shown, result, [&](TransferFlags& flags) {
        ReadRadioTail(context, RadioImageOf(plug), flags);
        if (!flags.TransferFailed) VerifyRadioEeprom(context, RadioImageOf(plug), flags);
      })) {
    return result;
  }
  std::vector<StepPlan> steps;
  if (boards.signalling) steps.push_back({RadioStep::VerifySignallingBoard, 1000, 0, 0});
  if (boards.encryption) steps.push_back({RadioStep::VerifyEncryptionBoard, 1000, 0, 0});
  for (const StepPlan& plan : steps) {
    const bool signalling = plan.step == RadioStep::VerifySignallingBoard;
    const bool stored = signalling ? BoardAsProgrammed(plug, true, plug.SignallingBoardImage)
                                   : BoardAsProgrammed(plug, false, plug.EncryptionBoardImage);
    if (!RunStep(context, plan, shown, result, [&](TransferFlags& flags) {
          // An image programming would refuse is on no board.
          if (!stored) {
            flags.VerifyFailed = true;
            return;
          }
          RunOperation(context, plug, plan.step, flags);
        })) {
      break;
    }
  }
  return result;
}

RadioChainResult ProgramChangedRadioChain(TransferContext& context, CodePlug& plug,
                                          RadioBoards boards, const RadioStepShown& shown) {
  RadioChainResult result;
  // The radio as it is, read as R reads it.
  CodePlug device;
  if (!RunStep(context, StepPlan{RadioStep::ReadRadio}, shown, result, [&](TransferFlags& flags) {
        RunOperation(context, device, RadioStep::ReadRadio, flags);
      })) {
    return result;
  }
  if (device.SizeClass != plug.SizeClass) {
    result.done = false;
    result.size_differs = true;
    return result;
  }
  // The radio's own tail kept, the checksum over it, as P does.
  const int size = RadioBytes(plug.SizeClass);
  const int tail = size - kRadioTailLength;
  std::copy_n(device.image.begin() + tail, kRadioTailLength, plug.image.begin() + tail);
  StoreChecksum(plug);
  const std::vector<ImageRange> ranges = DifferingRanges(plug.image, device.image, tail);
  if (!ranges.empty()) {
    if (!RunStep(context, StepPlan{RadioStep::ProgramRadio}, shown, result,
                 [&](TransferFlags& flags) {
                   ProgramImageRanges(context, BusOp::SelectRadio, BusMap::kRadioBase, plug.image,
                                      ranges, flags);
                 }) ||
        !RunStep(context, StepPlan{RadioStep::VerifyRadio, 1000, 0, 0}, shown, result,
                 [&](TransferFlags& flags) {
                   VerifyImageRanges(context, BusOp::SelectRadio, BusMap::kRadioBase, plug.image,
                                     ranges, flags);
                 })) {
      return result;
    }
  }
  // Each board read as R reads it; programmed and verified as P does when
  // what it holds is not what programming would store.
  for (const bool signalling : {true, false}) {
    if (!(signalling ? boards.signalling : boards.encryption)) continue;
    const RadioStep read =
        signalling ? RadioStep::ReadSignallingBoard : RadioStep::ReadEncryptionBoard;
    if (!RunStep(context, StepPlan{read, 0, 1000, 500}, shown, result,
                 [&](TransferFlags& flags) { RunOperation(context, device, read, flags); })) {
      return result;
    }
    bool same = false;
    if (signalling) {
      std::array<uint8_t, kSignallingBoardSize> wanted = plug.SignallingBoardImage;
      same = BoardAsProgrammed(plug, true, wanted) && wanted == device.SignallingBoardImage;
    } else {
      std::array<uint8_t, kEncryptionBoardSize> wanted = plug.EncryptionBoardImage;
      same = BoardAsProgrammed(plug, false, wanted) && wanted == device.EncryptionBoardImage;
    }
    if (same) continue;
    std::vector<StepPlan> steps;
    AddBoardSteps(steps, signalling, true);
    if (result = RunChain(context, plug, steps, shown); !result.done) return result;
  }
  return result;
}
