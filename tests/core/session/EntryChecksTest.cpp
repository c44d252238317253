/*
 * Table-driven checks of the free functions behind the entry line's validation: report syntax,
 * report stepping, the received message per contest kind, telling a locator from a callsign, and
 * the duplicate lookup in the worked-stations table. Each loop builds a fresh TLogg or TSession
 * holding only the fields the function reads, so no case leaks into the next. Only the duplicate
 * test shares state: one TDM1 whose tblWS is filled before its cases run.
 */
#include "session/EntryChecks.h"

#include "logstore/TDM1.h"
#include "scoring/WorkedStations.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TEST(EntryChecks, ReportsThatAreValid) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The cases pin down the accepted shape: readability 1 to 5 ("09" and "60" fail), a strength
    // digit ("5" alone fails), then optionally 9 or A in either case; a trailing space is
    // tolerated, while a tone of 0, a B or a letter inside the digits fails.
    for (const Case& c : {Case{"599", true},
                          {"59", true},
                          {"59A", true},
                          {"59a", true},
                          {"11", true},
                          {"59 ", true},
                          {"5", false},
                          {"60", false},
                          {"09", false},
                          {"", false},
                          {"5X9", false},
                          {"590", false},
                          {"59B", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidRst(c.text), c.valid);
    }
}

TEST(EntryChecks, ReportStepsSkipTensAndKeepTheModesSuffix) {
    struct Case {
        const char* text;
        bool up;
        const char* mode;
        const char* prop;
        const char* result;
    };
    // Stepping runs through strength within a readability and crosses readability at the ends:
    // "519" down has no strength 0 below it, so it becomes "499", and "499" up becomes "519";
    // "599" up and "119" down stay put. SSB, FM and DIG give two characters, aurora in CW turns
    // the tone into A, and empty or unreadable text steps from the default passed last.
    const Case cases[] = {
        {"519", false, "CW", "TR", "499"}, {"599", true, "CW", "TR", "599"},
        {"499", true, "CW", "TR", "519"},  {"119", false, "CW", "TR", "119"},
        {"57", true, "SSB", "TR", "58"},   {"579", true, "CW", "AUR", "58A"},
        {"57", false, "DIG", "AUR", "56"}, {"", false, "CW", "TR", "589"}, // from the default
        {"xx", true, "FM", "TR", "59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.mode + " " + c.prop);
        TLogg L;
        L.Mode = c.mode;
        L.PropMode = c.prop;
        EXPECT_EQ(StepReport(c.text, c.up, L, "599"), c.result);
    }
}

TEST(EntryChecks, ReceivedMessageByContest) {
    struct Case {
        ContestKindCode kind;
        bool nac;
        const char* text;
        bool valid;
    };
    // MT wants a six-character upper-case locator, trimmed of spaces, and refuses "KP20LE" that
    // NAC and SAC accept; Jultest refuses digits; NRAU wants exactly two letters.
    const Case cases[] = {
        {ckMT, false, "JO89WK", true},      {ckMT, false, "JO89", false},
        {ckMT, false, "KP20LE", false},     {ckMT, false, "JO89wk", false},
        {ckMT, false, " JO89WK ", true},    {ckNAC, true, "KP20LE", true},
        {ckSAC, false, "KP20LE", true},     {ckJultest, false, "ÅÄÖab", true},
        {ckJultest, false, "AB1DE", false}, {ckNRAU, false, "UP", true},
        {ckNRAU, false, "UPP", false},      {ckNRAU, false, "U?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TSession s;
        s.ContestKind = c.kind;
        s.Logg.IsNac = c.nac;
        EXPECT_EQ(MsgReValid(c.text, s), c.valid);
    }
}

TEST(EntryChecks, LocatorOrCallsignInTheCallField) {
    struct Case {
        const char* text;
        bool locator;
        const char* kind;
    };
    // "JO8" is neither kind: it returns false and leaves the preset "?" untouched, while short or
    // digit-leading calls such as "7S5A" still count as calls.
    const Case cases[] = {
        {"JO89", true, "Loc"},     {"KP20LE", true, "Loc"},    {"SM5ABC", false, "Call"},
        {"OH2AA", false, "Call"},  {"LA10ABC", false, "Call"}, {"7S5A", false, "Call"},
        {"DL1ABC", false, "Call"}, {"JO8", false, "?"},        {"G4ABC", false, "Call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TLogg L;
        L.LastFieldKind = "?";
        EXPECT_EQ(IsLocOrCall(c.text, L), c.locator);
        EXPECT_EQ(L.LastFieldKind, c.kind);
    }
}

TEST(EntryChecks, DuplicateOnTheBandOrInTheRunningJultestPeriod) {
    TDM1 dm;
    IsQsoB4(dm.tblWS, "SM5ABC", "80");
    IsQsoB4(dm.tblWS, "SM5ABC", "P1_80");
    struct Case {
        ContestKindCode kind;
        bool period1;
        bool period2;
        const char* call;
        const char* band;
        bool dupe;
    };
    // The lookup is case-sensitive, Portabel never reports a duplicate, and only Jultest period 1
    // matches here, through the "P1_80" row seeded above, even though plain "80" is stored too.
    const Case cases[] = {
        {ckMT, false, false, "SM5ABC", "80", true},
        {ckMT, false, false, "SM5ABC", "40", false},
        {ckMT, false, false, "sm5abc", "80", false},
        {ckMT, false, false, "SM5ABC", "", true},
        {ckSAC, false, false, "SM5ABC", "80", true},
        {ckPortabel, false, false, "SM5ABC", "80", false},
        {ckJultest, true, false, "SM5ABC", "80", true},
        {ckJultest, false, true, "SM5ABC", "80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.band);
        TSession s;
        s.ContestKind = c.kind;
        s.Logg.JtPeriod1 = c.period1;
        s.Logg.JtPeriod2 = c.period2;
        EXPECT_EQ(IsDupeOnBand(dm.tblWS, c.call, c.band, s), c.dupe);
    }
}

} // namespace
} // namespace tarvo::test
