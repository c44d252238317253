#pragma once

#include <string>

namespace tarvo {

// The session record: one instance, owned by the main window, read by every subsystem.
// Fields keep the program's declaration order.
struct TLogg {
    std::string LogDate;
    std::string LastUtc;
    std::string CurCall;
    std::string Mode = "CW";
    std::string Band = "40";
    std::string CurGrid;
    std::string OwnGrid;
    std::string CurFreq;
    bool SearchAndPounce = false;
    bool IsMT = true;
    bool IsNac144 = false;
    bool IsNac1296 = false;
    bool IsNac432 = false;
    bool IsNac28 = false;
    bool IsNac50 = false;
    bool IsNac = false;
    bool IsJultest = false;
    std::string NacShortName;
    std::string LastFieldKind;
    std::string OwnCall;
    std::string OwnLocator;
    bool LogOpen = false;
    bool LogModified = false;
    std::string LogFileName;
    bool ShortSerial = false;
    bool NewMult = false;
    std::string AppFolder;
    bool IsDupe = false;
    bool MsgTouched = false;
    std::string CabrilloFileName;
    bool Transmitting = false;
    std::string VersionText;
    bool QuickLog = false;
    bool MsgFromMaster = false;
    bool SentQsoB4 = false;
    bool ManualEntry = false;
    bool CwOn = true;
    bool ModeIsPhone = false;
    bool ModeIsDigi = false;
    bool SettingsClosed = true;
    std::string ProfileFile;
    std::string MainIniFile;
    bool RowAltered = false;
    bool SimulatorMode = false;
    bool VoiceKeyerOn = false;
    bool PrevQsoZeroPoints = false;
    std::string ContestName = "MT";
    std::string PropMode = "TR";
    std::string DefRstRe = "599";
    std::string DefRstSe = "599";
    bool TabStopRstRe = false;
    bool TabStopRstSe = false;
    bool TabStopMsgSe = false;
    bool JtPeriod1 = false;
    bool JtPeriod2 = false;
    bool RealTimeClock = true;
};

} // namespace tarvo
