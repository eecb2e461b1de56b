/*
 * Translates the option sections of the code plug into InstalledOptions. LoadInstalledOptions
 * takes a full snapshot, in which value and FoundCopy start out equal, so a later difference
 * between them shows what has been switched since. TakeDtmfSubFlags refreshes only the values and
 * can therefore be run again without losing that snapshot.
 */
#include "radio/model/installed_options.hpp"

namespace map = CodePlugMap;

namespace {

void Set(OptionFlag& flag, bool value) {
  flag.value = value;
  flag.FoundCopy = value;
}

bool Bit(uint8_t byte, int bit) {
  return (byte >> bit) & 1;
}

}  // namespace

void LoadInstalledOptions(const CodePlug& plug, InstalledOptions& options) {
  const uint8_t siren0 = plug.Byte(map::SirenSection);
  const uint8_t siren1 = plug.Byte(map::SirenSection + 1);
  // Only bit 7 and the two kind bits count; other bits are ignored. A byte of 0x85 gives 0x81,
  // full encryption, while 0x83 matches none of the three kinds.
  const uint8_t crypt = plug.Byte(map::EncryptionSection) & 0x83;
  const uint8_t ptt0 = plug.Byte(map::PttIdSection);
  const uint8_t ptt1 = plug.Byte(map::PttIdSection + 1);
  const uint8_t sig0 = plug.Byte(map::SignallingSection);
  const uint8_t sig1 = plug.Byte(map::SignallingSection + 1);
  const uint8_t rep0 = plug.Byte(map::RepeaterSection);
  const uint8_t rep1 = plug.Byte(map::RepeaterSection + 1);

  Set(options.SirenPublicAddress, Bit(siren0, 7) && !Bit(siren1, 7));
  Set(options.PublicAddress, Bit(siren0, 7) && Bit(siren1, 7));
  Set(options.BasicEncryption, crypt == 0x80);
  Set(options.FullEncryption, crypt == 0x81);
  Set(options.AdvancedEncryption, crypt == 0x82);
  Set(options.PttIdEmergency, Bit(ptt0, 7) && Bit(ptt1, 1));
  Set(options.Signalling600, Bit(sig0, 7) && !Bit(sig1, 0));
  Set(options.VoiceStorage, Bit(ptt0, 7) && !Bit(ptt1, 1));
  Set(options.DtmfTelephone, Bit(plug.Byte(map::DtmfSection), 7));
  Set(options.SingleTone, Bit(plug.Byte(map::SingleToneSection), 7));
  Set(options.Signalling1200, Bit(sig0, 7) && Bit(sig1, 0) && !Bit(sig1, 1));
  Set(options.SmartStatus, Bit(sig0, 7) && Bit(sig1, 0) && Bit(sig1, 1));
  Set(options.FrontRearUnits, Bit(plug.Byte(map::FrontRearByte), 7));
  Set(options.Vrs, Bit(rep0, 7));

  options.VrsVariant = (options.Vrs && Bit(rep1, 5)) ? 2 : 1;
  options.VrsVariantSaved = options.VrsVariant;

  // Has to follow the setting of DtmfTelephone, which the sub-flags depend on.
  TakeDtmfSubFlags(plug, options);
  for (OptionFlag* flag : {&options.DtmfSubFlag1, &options.DtmfSubFlag2, &options.DtmfSubFlag3}) {
    flag->FoundCopy = flag->value;
  }
}

void TakeDtmfSubFlags(const CodePlug& plug, InstalledOptions& options) {
  const uint8_t dtmf8 = plug.Byte(map::DtmfSection + map::DtmfFunctionsPos);
  const bool dtmf = options.DtmfTelephone;
  options.DtmfSubFlag1.value = dtmf && Bit(dtmf8, 2);
  // The low two bits choose both flags: 1 sets only DtmfSubFlag2, 2 only DtmfSubFlag3, 3 both, 0
  // neither.
  options.DtmfSubFlag2.value = dtmf && (dtmf8 & 0x03) != 0 && (dtmf8 & 0x03) != 2;
  options.DtmfSubFlag3.value = dtmf && (dtmf8 & 0x03) >= 2;
}
