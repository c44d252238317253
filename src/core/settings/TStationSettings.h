#pragma once

#include <array>
#include <string>

namespace tarvo {

// The station settings: the values of the settings window's controls, named as the
// controls are, with the values the window starts with. The profile keeps them.
struct TStationSettings {
    // "&Användare"
    std::string edOwnCall;
    std::string edNamn;
    std::string edAdr1;
    std::string edAdr2;
    std::string edAdr3; // town
    std::string edPostNr;
    std::string edLand;
    std::string edEmail;
    std::string edOperators;
    std::string edLocator;
    std::string edLaen; // own district
    std::string edClub = "Ingen  - Ej angett någon klubb";
    // Cabrillo categories, as item indexes
    int CategoryCombo = 0;
    int TxCombo = 0;
    int ModeCombo = 1;
    int BandCombo = 0;
    int PowerCombo = 0;
    int StationCombo = 0;
    int OverlayCombo = 0;
    // "NAC Profil"
    std::string edTxEq;
    std::string edPower;
    std::string edRxEq;
    std::string edAntH;
    std::string edAntenn;
    std::string edAntHasl;
    std::string edOp2;
    std::string edNacKlubb;

    // " CW-minnen": Mem1 .. Mem20 (F1 .. F10, Ctrl-F1 .. Ctrl-F10)
    std::array<std::string, 20> Mem{"%O %O TEST",  "CQ TEST %O %O TEST",
                                    "%C %R %N %M", "NR %N %N K",
                                    "LOC %M %M K", "? AGN AGN K",
                                    "?",           "",
                                    "%O",          "de %O %O"};
    std::string edExc = "%C %R %N %M";
    std::string edSPExc = "RTU %R %N %M";
    std::string edCfm = "RTU DE %O TEST";
    std::string edQSOB4 = "%C QSO B4";
    bool chbQSOB4 = false;
    double edAutoCQDelay = 2.5; // seconds

    // "&CW-inställningar"
    int ComboBox1 = 0;      // keyer port: COM1 .. COM9, LPT, NONE
    bool CheckBox3 = false; // reverse keying
    bool CheckBox2 = true;  // keying on
    std::string edLptBaseAddress = "890";
    bool CheckBox4 = false;                 // PTT
    int SpinEdit3 = 100;                    // PTT lead, ms
    int SpinEdit4 = 100;                    // PTT tail, ms
    std::string ComboBox3 = "3,00";         // weight, dots
    int SpinEdit2 = 4;                      // word pause, dots
    std::string ComboBox4 = "2,00";         // character pause, dots
    std::string ComboBox5 = "1,00";         // element pause, dots
    int grpBoxRensaStyle = 0;               // 0 Alt+W, 1 space clears the entry line
    bool CCCB = false;                      // complete a partial call from the master data
    int NollRG = 1;                         // leading zeros: none, 2 digits, 3 digits
    bool CheckBox1 = true;                  // side tone
    int TrackBar2 = 700;                    // side-tone Hz
    int SpinEdit1 = 40;                     // burst
    int SpinEdCWSteg = 5;                   // Page Up/Down speed step
    int CWSpeed = 100;                      // the keyer's speed, characters per minute
    bool ShortSerialCheckBox = true;        // 0 as T
    bool NioCheckBox = true;                // 9 as N
    bool CheckBox6 = true;                  // CW enabled
    std::string Edit1 = "CQ MT %O %O TEST"; // the keyer's test line

    // "e-postinställningar"
    std::string edEpost;
    std::string edHost = "SMTP Server";
    std::string edPort = "25";
    std::string edUser = "Användarnamn";
    bool cbxEpost = false;
    std::string edPsw; // kept in the keyring, never in the profile
    std::string edAvsNamn = "Ditt namn";

    // "Rig Control Options": 50, 144, 432, 1296 MHz
    std::array<bool, 4> cbIfNone{true, true, true, true};
    std::array<std::string, 4> edIf{"0", "0", "0", "0"};
    std::array<bool, 4> sgnIf{true, true, true, true};
    // rigctld of radio 1 and radio 2: where it listens, and whether the program starts it
    // (Hamlib's model number, the radio's serial device and speed)
    std::array<std::string, 2> edRigHost{"127.0.0.1", "127.0.0.1"};
    std::array<int, 2> edRigPort{4532, 4534};
    int edRigPoll = 300; // ms between polls
    std::array<bool, 2> cbRigStart{false, false};
    std::array<int, 2> edRigModel{1, 1};
    std::array<std::string, 2> edRigDevice{"/dev/ttyUSB0", "/dev/ttyUSB1"};
    std::array<int, 2> edRigSpeed{9600, 9600};

    // "Inmatningsfälten"
    std::string edDefRSTS = "599";
    std::string edDefRSTR = "599";
    bool cbRR = false;
    bool cbSR = false;
    bool cbSMsg = false;

    // The voice keyer: its message files F1 .. F10 (names in "AudioFiles"), on in phone
    // modes, and PTT through the parallel port while a message plays.
    std::array<std::string, 10> FKey;
    bool cbxVKEnabled = false;
    bool cbxVKPTT = false;

    bool operator==(const TStationSettings&) const = default;
};

} // namespace tarvo
