#include "session/QsoServices.h"

#include "logstore/TDM1.h"
#include "support/FakeMainView.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

struct Log {
    Log() { dm.CreateLogTable(); }
    void Add(const std::string& numSe, const std::string& utc = "1830") {
        dm.Logg.Append();
        dm.Logg.SetText("Date", "2026-12-12");
        dm.Logg.SetText("UTC", utc);
        dm.Logg.SetText("Call", "SM5ABC");
        dm.Logg.SetText("NumSe", numSe);
        dm.Logg.SetText("RstSe", "579");
        dm.Logg.SetText("MsgSe", "JO89WK");
        dm.Logg.Post();
    }
    TDM1 dm;
};

TEST(QsoServices, NextSerialFollowsTheLastRow) {
    struct Case {
        std::vector<std::string> sent;
        int nollRg;
        std::string next;
    };
    const Case cases[] = {
        {{}, 0, "1"},        {{}, 1, "01"},         {{}, 2, "001"},     {{"099"}, 2, "100"},
        {{"9"}, 2, "010"},   {{"1234"}, 2, "1235"}, {{"7"}, 1, "08"},   {{"7"}, 0, "8"},
        {{"12A"}, 2, "013"}, {{""}, 2, "001"},      {{"ABC"}, 1, "01"}, {{"050", "003"}, 2, "004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        Log log;
        for (const std::string& s : c.sent)
            log.Add(s);
        EXPECT_EQ(HaeNro(log.dm.Logg, c.nollRg), c.next);
    }
}

TEST(QsoServices, LastSentValuesAndTimeOrTheSessionsForAnEmptyLog) {
    TLogg L;
    L.LogDate = "2026-12-24";
    L.LastUtc = "18:30:00";
    Log log;
    EXPECT_EQ(GetLastDate(log.dm.Logg, L), "2026-12-24");
    EXPECT_EQ(GetLastTime(log.dm.Logg, L), "18:30:00");
    EXPECT_EQ(GetLastSeNr(log.dm.Logg), "");

    log.Add("001", "0915");
    log.Add("002", "1042");
    log.dm.Logg.First();
    EXPECT_EQ(GetLastSeNr(log.dm.Logg), "002");
    EXPECT_EQ(log.dm.Logg.RecNo(), 1); // left on the last row
    EXPECT_EQ(GetLastSeRst(log.dm.Logg), "579");
    EXPECT_EQ(GetLastSeMsg(log.dm.Logg), "JO89WK");
    EXPECT_EQ(GetLastSeCall(log.dm.Logg), "SM5ABC");
    EXPECT_EQ(GetLastDate(log.dm.Logg, L), "2026-12-12");
    EXPECT_EQ(GetLastTime(log.dm.Logg, L), "10:42:00");
}

TEST(QsoServices, ReportsFollowModeAndAurora) {
    struct Case {
        const char* mode;
        const char* prop;
        const char* received;
        const char* sent;
    };
    const Case cases[] = {
        {"CW", "TR", "599", "579"},  {"DIG", "TR", "599", "579"},  {"SSB", "TR", "59", "57"},
        {"FM", "TR", "59", "57"},    {"PH", "TR", "59", "57"},     {"AM", "TR", "59", "57"},
        {"CW", "AUR", "59A", "57A"}, {"SSB", "AUR", "59A", "57A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.prop);
        TLogg L;
        L.Mode = c.mode;
        L.PropMode = c.prop;
        L.DefRstRe = "599";
        L.DefRstSe = "579";
        FakeMainView view;
        ResetReports(L, view);
        EXPECT_EQ(view.text(Field::edRstRe), c.received);
        EXPECT_EQ(view.text(Field::edRSTSe), c.sent);
    }
}

// The QSO frequency: radio 1's while it is online under radio control and on a frequency
// the logger takes, else the band's start.
TEST(QsoServices, FrequencyFromTheBandOrTheRadio) {
    struct Case {
        const char* band;
        bool online;
        bool control;
        std::int64_t hz;
        const char* freq;
    };
    const Case cases[] = {
        {"80", false, true, 3512000, " 3500000"},
        {"40", false, true, 0, " 7000000"},
        {"160", false, true, 0, " 1830000"},
        {"07", false, true, 0, "432000000"},
        {"02", false, true, 0, "1296000000"},
        {"20", true, true, 14025500, "14025500"},
        {"20", true, false, 14025500, "14000000"}, // radio control off
        {"20", true, true, 0, "14000000"},         // online but no frequency told
        {"20", true, true, 99999, "14000000"},     // below what the logger takes
        {"02", true, true, 10'368'100'000, "1296000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        TLogg L;
        L.Band = c.band;
        TRigCtrl rig;
        rig.Rig1Online = c.online;
        rig.RigCtrlOn = c.control;
        rig.Rig1Freq = c.hz;
        SetCurFreqFromBand(L, rig);
        EXPECT_EQ(L.CurFreq, c.freq);
    }
}

} // namespace
} // namespace tarvo::test
