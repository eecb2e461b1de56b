#pragma once
// One flag per installable option, as found in the code plug, each with the
// copy taken when the system configuration step began (FoundCopy).

#include "radio/model/code_plug.hpp"

struct OptionFlag {
  bool value = false;
  bool FoundCopy = false;
  operator bool() const { return value; }
};

struct InstalledOptions {
  OptionFlag SirenPublicAddress;
  OptionFlag PublicAddress;
  OptionFlag BasicEncryption;
  OptionFlag FullEncryption;
  OptionFlag AdvancedEncryption;
  OptionFlag PttIdEmergency;
  OptionFlag Signalling600;
  OptionFlag VoiceStorage;
  OptionFlag DtmfTelephone;
  OptionFlag SingleTone;
  OptionFlag Signalling1200;
  OptionFlag SmartStatus;
  OptionFlag FrontRearUnits;
  OptionFlag Vrs;
  int VrsVariant = 1;
  int VrsVariantSaved = 1;
  // The three DTMF sub-flags read from DtmfSection byte 8.
  OptionFlag DtmfSubFlag1;
  OptionFlag DtmfSubFlag2;
  OptionFlag DtmfSubFlag3;
};

// Loads every flag (and its FoundCopy) from the option sections.
void LoadInstalledOptions(const CodePlug& plug, InstalledOptions& options);
// The three DTMF sub-flags (their values, not their FoundCopy) from the
// functions selected in DtmfSection byte 8; all clear without the option.
void TakeDtmfSubFlags(const CodePlug& plug, InstalledOptions& options);
