/*
 * Checks the row that logging a QSO stores, for each contest kind and for dupes, odd calls, manual
 * time, a refused row and the worked-station table. Most tests fill the entry line through
 * EntryFixture and press Enter; others call logger.LogQso directly. Each test then reads the
 * stored values back with f.Logged. Every fixture is built fresh, so no QSO from one case can turn
 * a later case into a dupe.
 */
#include "support/EntryFixture.h"

#include "scoring/RowValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace tarvo::test {
namespace {

// One QSO typed and logged from the received-message field (the number field in SAC),
// after an optional earlier QSO with the same station.
struct Qso {
    std::string call;
    std::string numRe;
    std::string msgRe;
};

// Opens the call field with FieldEnter before typing, as a user would. It then sets call and
// received number. In SAC it presses Enter on the number field and never touches msgRe. In the
// other contests it types the message and presses Enter there.
void LogThroughEntryLine(EntryFixture& f, const Qso& q) {
    f.entry.FieldEnter(Field::edCall);
    f.Set(Field::edCall, q.call);
    f.Set(Field::edNumRe, q.numRe);
    if (f.session.ContestKind == ckSAC) {
        f.Enter(Field::edNumRe);
        return;
    }
    f.Set(Field::edMsgRe, q.msgRe);
    f.Enter(Field::edMsgRe);
}

// CalcQrbQtf fills a TLocator from the two locators, and only its Qtf, the bearing from `from` to
// `to`, is returned. The full-field test below uses it to build its expected QTF text.
double LocToQtf(std::string_view from, std::string_view to) {
    TLocator l;
    CalcQrbQtf(l, from, to);
    return l.Qtf;
}

TEST(LogQso, RowValuesByContest) {
    // The expected NAC points come from the same LocDistance the logger uses. The assert makes
    // sure the distance has a fraction, so the case tells a ceiling from a truncation. For
    // example, 57.3 km must give "58", not "57".
    const double nacKm = LocDistance("JO89WK", "JO99BM");
    ASSERT_NE(nacKm, std::floor(nacKm)); // the points round a fraction up
    const std::string nacPoints = std::to_string(static_cast<int>(std::ceil(nacKm)));
    // `earlier` is an optional QSO logged before `qso`. The remaining members are the expected
    // texts of the logged fields. A null `grid` means the Grid field is not checked, which is so
    // in both SAC cases.
    struct Case {
        const char* name;
        ContestKindCode kind;
        std::optional<Qso> earlier;
        Qso qso;
        const char* po;
        const char* mul;
        const char* mu;
        const char* grid;
        const char* msgRe;
        const char* nDx;
    };
    // In MT and NAC the log keeps the first four characters of the message as the grid.
    const Case cases[] = {
        {"mt", ckMT, {}, {"SM5ABC", "001", "JO99BM"}, "2", "1", "80JO99", "JO99", "JO99BM", "*"},
        {"mt-unsure", ckMT, {}, {"SM5ABC", "001", "?"}, "0", "0", "", "?", "?", "*"},
        {"mt-own-square",
         ckMT,
         {},
         {"SM5ABC", "001", "JO89AB"},
         "2",
         "0",
         "",
         "JO89",
         "JO89AB",
         "*"},
        {"mt-dupe",
         ckMT,
         Qso{"SM5ABC", "001", "JO99BM"},
         {"SM5ABC", "002", "JO99BM"},
         "0",
         "0",
         "",
         "JO99",
         "JO99BM",
         ""},
        {"mt-dupe-of-zero",
         ckMT,
         Qso{"SM5ABC", "001", "?"},
         {"SM5ABC", "002", "JO99BM"},
         "2",
         "1",
         "80JO99",
         "JO99",
         "JO99BM",
         ""},
        {"nac-same-locator",
         ckNAC,
         {},
         {"SM5ABC", "", "JO89WK"},
         "1",
         "1",
         "JO89",
         "JO89",
         "JO89WK",
         "*"},
        {"nac-distance",
         ckNAC,
         {},
         {"SM5ABC", "", "JO99BM"},
         nacPoints.c_str(),
         "1",
         "JO99",
         "JO99",
         "JO99BM",
         "*"},
        {"nac-dupe",
         ckNAC,
         Qso{"SM5ABC", "", "JO99BM"},
         {"SM5ABC", "", "JO99BM"},
         "0",
         "0",
         "",
         "JO99",
         "JO99BM",
         "D"},
        {"sac", ckSAC, {}, {"DL1ABC", "001", ""}, "2", "1", "80DL", nullptr, "", "*"},
        {"sac-no-number", ckSAC, {}, {"DL1ABC", "0", ""}, "0", "0", "", nullptr, "", "*"},
        {"nrau", ckNRAU, {}, {"ES1ABC", "001", "HM"}, "2", "1", "80HM", "HM", "HM", ""},
        {"nrau-unknown", ckNRAU, {}, {"ES1ABC", "001", "XX"}, "0", "0", "", "XX?", "XX?", ""},
        {"jultest", ckJultest, {}, {"SM5ABC", "001", "ABCDE"}, "2", "0", "", "", "ABCDE", ""},
        {"jultest-short", ckJultest, {}, {"SM5ABC", "001", "ABCD"}, "0", "0", "", "", "ABCD", ""},
    };
    // The table shows that a QSO whose message was "?" scores nothing and so does not make the
    // next one a dupe ("mt-dupe-of-zero" still gets 2 points and "80JO99"). It also shows that a
    // SAC number of "0" and a four-character Jultest message each give zero points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate fixture per case, named after it, so each case starts from an empty log.
        EntryFixture f(std::string("logqso-") + c.name, c.kind);
        // The prefix list lets calls resolve to countries; the SAC cases expect the country "DL"
        // inside their multiplier "80DL".
        f.session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
        if (c.earlier)
            LogThroughEntryLine(f, *c.earlier);
        LogThroughEntryLine(f, c.qso);

        // A dupe is still stored as its own row, so a case with an earlier QSO has two rows, and
        // the expectations describe the later one.
        ASSERT_EQ(f.dm.Logg.RecordCount(), c.earlier ? 2 : 1);
        EXPECT_EQ(f.Logged("Po"), c.po);
        EXPECT_EQ(f.Logged("Mul"), c.mul);
        EXPECT_EQ(f.Logged("Mu"), c.mu);
        // Only the SAC cases skip Grid, since their QSOs carry no message.
        if (c.grid != nullptr) {
            EXPECT_EQ(f.Logged("Grid"), c.grid);
        }
        EXPECT_EQ(f.Logged("MsgRe"), c.msgRe);
        // Per the table, NDx is "*" on first QSOs in MT, NAC and SAC, "D" on the NAC dupe, and
        // empty on MT dupes and in NRAU and Jultest.
        EXPECT_EQ(f.Logged("NDx"), c.nDx);
    }
}

// A call typed with "-" is logged with "/", and its country is that of the logged call.
TEST(LogQso, ACallTypedWithADashIsLookedUpAsLogged) {
    // The same dashed call is checked in the three contests whose entry lines differ; in SAC the
    // message "JO99BM" is never typed.
    for (const ContestKindCode kind : {ckMT, ckNAC, ckSAC}) {
        SCOPED_TRACE(int(kind));
        EntryFixture f("logqso-dash", kind);
        f.session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
        LogThroughEntryLine(f, {"DL1ABC-P", "001", "JO99BM"});
        ASSERT_EQ(f.dm.Logg.RecordCount(), 1);
        EXPECT_EQ(f.Logged("Call"), "DL1ABC/P");
        // The country number must match the one for the slashed call as stored.
        EXPECT_EQ(f.Logged("DxNr"), "230");
        EXPECT_EQ(f.Logged("NDx"), "*");
    }
}

// Calls LogQso directly, so every field comes from what was put into the view and session here.
// With CurFreq empty, Frq is expected as "3500000".
TEST(LogQso, EveryFieldOfAnMtRunQso) {
    EntryFixture f("logqso-fields", ckMT);
    f.session.Logg.CurFreq = "";
    // The sent number and locator are set straight into the view. The own locator JO89WK is also
    // where the expected bearing starts.
    f.view.setText(Field::edNumSe, "001");
    f.view.setText(Field::edMsgSe, "JO89WK");
    // The dash must come out as "/", and the spaces around the received locator must be trimmed
    // ("JO99BM").
    f.Set(Field::edCall, "SM5-P");
    f.Set(Field::edNumRe, "012");
    f.Set(Field::edMsgRe, " JO99BM ");
    f.view.setText(Field::edRstRe, "579");
    f.session.Logg.SentQsoB4 = true;

    ASSERT_TRUE(f.logger.LogQso());
    EXPECT_FALSE(f.session.Logg.SentQsoB4); // the flags of one QSO go with it

    // Bearing from the own locator to the received one, rounded to the nearest whole degree, as
    // the logged QTF text.
    const std::string bearing =
        std::to_string(static_cast<int>(std::nearbyint(LocToQtf("JO89WK", "JO99BM"))));
    const std::pair<const char*, const char*> expected[] = {
        {"Date", "2026-12-12"},   {"UTC", "1830"},     {"Call", "SM5/P"},  {"RstSe", "599"},
        {"NumSe", "001"},         {"MsgSe", "JO89WK"}, {"RstRe", "579"},   {"NumRe", "012"},
        {"Band", "80"},           {"Mode", "CW"},      {"Frq", "3500000"}, {"MsgRe", "JO99BM"},
        {"QTF", bearing.c_str()}, {"TxNr", "1"},       {"Prop", "TR"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(f.Logged(field), value) << field;
    EXPECT_EQ(f.session.Logg.LastUtc, "1830");
    // Saved, and the entry line ready for the next QSO.
    EXPECT_FALSE(f.session.Logg.LogModified);
    EXPECT_TRUE(std::filesystem::exists(f.session.Logg.LogFileName));
    EXPECT_EQ(f.view.text(Field::edCall), "");
    EXPECT_EQ(f.view.text(Field::edNumRe), "");
    // After logging, focus returns to the call field and its colour resets. The square "80JO99",
    // band plus the first four message characters, is marked.
    EXPECT_EQ(f.view.focus, Field::edCall);
    EXPECT_EQ(f.view.fields[Field::edCall].color, FieldColor::Lime);
    EXPECT_EQ(f.squares.marked, std::vector<std::string>{"80JO99"});
}

// With the clock stopped, the row takes its date from LogDate and its time from the UTC label. The
// seconds are dropped and the colons removed, so "08:15:00" becomes "0815".
TEST(LogQso, ManualTimeAndDateComeFromTheLogTime) {
    EntryFixture f("logqso-manual", ckMT);
    f.session.Logg.RealTimeClock = false;
    f.session.Logg.LogDate = "2026-11-07";
    f.view.setText(Field::lblUTC, "08:15:00");
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    ASSERT_TRUE(f.logger.LogQso());
    EXPECT_EQ(f.Logged("Date"), "2026-11-07");
    EXPECT_EQ(f.Logged("UTC"), "0815");
}

// A row the log refuses (here: no valid date) is not stored and the entry line keeps it.
TEST(LogQso, RefusedRowLeavesTheEntryLineAsItWas) {
    // An empty LogDate with a stopped clock leaves no valid date. Pressing Enter then shows the
    // date error instead of storing the row.
    EntryFixture f("logqso-refused", ckMT);
    f.session.Logg.RealTimeClock = false;
    f.session.Logg.LogDate = "";
    f.view.setText(Field::lblUTC, "08:15:00");
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    EXPECT_EQ(f.dm.Logg.RecordCount(), 0);
    // Asserted first because back() on an empty list would be undefined.
    ASSERT_FALSE(f.dialogs.asked.empty());
    EXPECT_EQ(f.dialogs.asked.back().text, "Ogiltigt Datum!");
    EXPECT_EQ(f.view.text(Field::edCall), "SM5ABC");
    EXPECT_EQ(f.view.text(Field::edMsgRe), "JO99BM");
}

// Each QSO marks its station among the worked stations as a rebuild from the log would.
TEST(LogQso, WorkedStationsFollowEveryQso) {
    // Four Jultest QSOs repeat SM5ABC on another band and then on another day, so the
    // worked-station table must tell apart station, band and date.
    EntryFixture f("logqso-worked", ckJultest);
    f.session.Logg.RealTimeClock = false;
    f.view.setText(Field::lblUTC, "08:15:00");
    const std::tuple<const char*, const char*, const char*> qsos[] = {
        {"SM5ABC", "80", "2026-12-25"},
        {"SM5ABC", "40", "2026-12-25"},
        {"SM6XYZ", "80", "2026-12-26"},
        {"SM5ABC", "80", "2026-12-26"}};
    for (const auto& [call, band, date] : qsos) {
        f.session.Logg.Band = band;
        f.session.Logg.LogDate = date;
        f.Set(Field::edCall, call);
        f.Set(Field::edNumRe, "001");
        f.Set(Field::edMsgRe, "ABCDE");
        ASSERT_TRUE(f.logger.LogQso());
    }
    // Flattens every tblWS row into comma-separated text, one line per row, so two states of the
    // table can be compared as strings.
    const auto table = [&f] {
        std::string text;
        const TMemTable& ws = f.dm.tblWS;
        for (int r = 0; r < ws.RecordCount(); ++r) {
            for (const TValue& v : ws.RowAt(r)->Values)
                text += TextOf(v) + ",";
            text += "\n";
        }
        return text;
    };
    // Snapshot of what the four LogQso calls added one by one. Stns2WS then rebuilds the table
    // from the log, and the two must match.
    const std::string added = table();
    f.worked.Stns2WS();
    EXPECT_EQ(added, table());
    // Guards against both snapshots being equal only because both are empty.
    EXPECT_NE(added.find("SM6XYZ"), std::string::npos);
}

} // namespace
} // namespace tarvo::test
