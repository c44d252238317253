/*
 * End-to-end checks of the entry line. Fields are filled through the fixture's Set and Type;
 * Enter, KeyPress and KeyDown go to the entry object; and results are read from the recording
 * view, the commands the sender received, the questions put to the dialogs and the log table in
 * dm. Every test makes its own EntryFixture under its own folder name, so nothing carries between
 * tests. Steps inside a test run in order, and later checks lean on QSOs logged earlier in the
 * same test.
 */
#include "support/EntryFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo::test {
namespace {

using Sent = std::vector<std::string>;

TEST(EntryLogic, RunQsoInCwSendsTheExchangeAndTheConfirmation) {
    EntryFixture f("entry-run", ckMT);
    // Entering the call field is what puts the next serial into both the sent-number field and its
    // label; with an empty log that is 001.
    f.entry.FieldEnter(Field::edCall);
    EXPECT_EQ(f.view.text(Field::edNumSe), "001");
    EXPECT_EQ(f.view.labels[Label::lblNumSe], "001");

    f.Type(Field::edCall, "SM5ABC");
    f.Enter(Field::edCall);
    // In run mode Enter on a callsign clears the sender first, then queues the exchange macro,
    // marks the station as transmitting and moves on to the received number.
    EXPECT_EQ(f.sender.sent, (Sent{"Clear", "CW %C %R %N %M"}));
    EXPECT_TRUE(f.session.Logg.Transmitting);
    EXPECT_EQ(f.view.focus, Field::edNumRe);

    f.Type(Field::edNumRe, "012");
    f.Enter(Field::edNumRe);
    EXPECT_EQ(f.view.focus, Field::edMsgRe);
    f.Type(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);

    EXPECT_EQ(f.sender.sent, (Sent{"Clear", "CW %C %R %N %M", "CW RTU DE %O TEST"}));
    ASSERT_EQ(f.dm.Logg.RecordCount(), 1);
    EXPECT_EQ(f.Logged("NumRe"), "012");
    EXPECT_EQ(f.view.focus, Field::edCall);
    EXPECT_EQ(f.view.text(Field::edMsgRe), "");
    // The serial shows 002 only once the call field is entered again after the QSO was logged.
    f.entry.FieldEnter(Field::edCall);
    EXPECT_EQ(f.view.text(Field::edNumSe), "002");
}

TEST(EntryLogic, SearchAndPounceSendsTheOwnCallAndTheThanks) {
    EntryFixture f("entry-sp", ckMT);
    // Switching to search and pounce before the callsign changes what Enter sends: the own call
    // instead of the exchange.
    f.entry.ToggleSearchAndPounce();
    f.Type(Field::edCall, "SM5ABC");
    f.Enter(Field::edCall);
    EXPECT_EQ(f.sender.sent, Sent{"CW %O"});
    EXPECT_EQ(f.view.focus, Field::edNumRe);
    // No number yet: the call again, and the number field keeps the focus.
    f.Enter(Field::edNumRe);
    EXPECT_EQ(f.sender.sent, (Sent{"CW %O", "CW %O"}));
    EXPECT_EQ(f.view.focus, Field::edNumRe);
    // A single digit is enough for the number; the confirmation then carries the report, number
    // and message macros.
    f.Type(Field::edNumRe, "7");
    f.Enter(Field::edNumRe);
    f.Type(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    EXPECT_EQ(f.sender.sent, (Sent{"CW %O", "CW %O", "CW RTU %R %N %M"}));
    EXPECT_EQ(f.dm.Logg.RecordCount(), 1);
}

// Search and pounce answers with the own callsign instead.
TEST(EntryLogic, EnterOnAnEmptyCallsignCallsCqInRunOnly) {
    struct Case {
        const char* mode;
        bool searchAndPounce;
        bool simulator;
        bool voiceKeyer;
        Sent sent;
    };
    // Only run mode calls CQ: CW sends the F1 macro, SSB needs the voice keyer for it, and the
    // simulator sends nothing; search and pounce in SSB stays silent even with the voice keyer on.
    // In every case the focus stays on the call field.
    const Case cases[] = {
        {"CW", false, false, false, {"F1"}}, {"CW", true, false, false, {"CW %O"}},
        {"CW", false, true, false, {}},      {"SSB", false, false, true, {"Voice F1"}},
        {"SSB", false, false, false, {}},    {"SSB", true, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.searchAndPounce ? " s&p" : " run"));
        EntryFixture f("entry-cq", ckMT);
        TLogg& L = f.session.Logg;
        L.Mode = c.mode;
        L.SearchAndPounce = c.searchAndPounce;
        L.SimulatorMode = c.simulator;
        L.VoiceKeyerOn = c.voiceKeyer;
        f.view.focus = Field::edCall;
        f.Enter(Field::edCall);
        EXPECT_EQ(f.sender.sent, c.sent);
        EXPECT_EQ(f.view.focus, Field::edCall);
    }
}

TEST(EntryLogic, WorkedBeforeNoticeThenTheExchange) {
    EntryFixture f("entry-qsob4", ckMT);
    // The worked-before notice depends on this station setting; the first QSO is logged straight
    // away, and its sent commands are dropped so only the second contact's are compared.
    f.session.Station.chbQSOB4 = true;
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    f.sender.sent.clear();

    f.Type(Field::edCall, "SM5ABC");
    EXPECT_TRUE(f.session.Logg.IsDupe);
    f.Enter(Field::edCall);
    EXPECT_EQ(f.sender.sent, Sent{"CW %C QSO B4"});
    EXPECT_EQ(f.view.focus, Field::edNumRe);
    f.Type(Field::edNumRe, "2");
    f.Enter(Field::edNumRe);
    // After the notice, entering the number sends the exchange prefixed with R, and SentQsoB4
    // reads false afterwards.
    EXPECT_EQ(f.sender.sent, (Sent{"CW %C QSO B4", "CW R %C %R %N %M"}));
    EXPECT_FALSE(f.session.Logg.SentQsoB4);
    EXPECT_EQ(f.view.focus, Field::edMsgRe);
}

// A duplicate is marked while it is typed; the earlier QSO with points in the duplicate
// grid turns the mark red with yellow text.
TEST(EntryLogic, DuplicateMarkByBandAndPoints) {
    EntryFixture f("entry-dupe", ckMT);
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    f.Set(Field::edCall, "SM5ZZZ");
    f.Set(Field::edNumRe, "002");
    f.Set(Field::edMsgRe, "?");
    // Two QSOs on the default band: one with a locator, one with "?" as its message.
    f.Enter(Field::edMsgRe);

    struct Case {
        const char* call;
        const char* band;
        bool dupe;
        FieldColor color;
        TextColor text;
    };
    const Case cases[] = {
        {"SM5AB", "80", false, FieldColor::White, TextColor::Blue},
        {"SM5ABC", "80", true, FieldColor::Red, TextColor::Yellow},
        {"SM5ABC", "40", false, FieldColor::White, TextColor::Blue},
        {"SM5ZZZ", "80", false, FieldColor::White, TextColor::Blue}, // its QSO has no points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.band);
        // The band is changed before the call is typed because the duplicate check runs as the
        // text changes and only the current band counts. The field is emptied first so each case
        // types its call from scratch.
        f.session.Logg.Band = c.band;
        f.Set(Field::edCall, "");
        f.Type(Field::edCall, c.call);
        EXPECT_EQ(f.session.Logg.IsDupe, c.dupe);
        EXPECT_EQ(f.view.fields[Field::edCall].color, c.color);
        EXPECT_EQ(f.view.fields[Field::edCall].textColor, c.text);
    }
}

TEST(EntryLogic, EarlierExchangeIsFilledInWithItsDistance) {
    EntryFixture f("entry-earlier", ckMT);
    // A longer callsign logged first must not hide the exact one.
    f.Set(Field::edCall, "SM5ABCD");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO67AA");
    f.Enter(Field::edMsgRe);
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    // On another band the call is no duplicate, yet its earlier exchange is still found and copied
    // in, with distance and bearing on the buttons; the distance value itself is not checked.
    f.session.Logg.Band = "40";
    f.Type(Field::edCall, "SM5ABC");
    // JO99BM, not SM5ABCD's JO67AA: the lookup matches the whole callsign.
    EXPECT_EQ(f.view.text(Field::edMsgRe), "JO99BM");
    EXPECT_TRUE(f.view.buttons[Button::btnQRB].starts_with("QRB : "));
    EXPECT_TRUE(f.view.buttons[Button::btnQRB].ends_with(" km"));
    EXPECT_TRUE(f.view.buttons[Button::btnQTF].starts_with("QTE : "));
    // Another callsign empties the message the operator has not typed.
    f.Set(Field::edCall, "SM5ABD");
    EXPECT_EQ(f.view.text(Field::edMsgRe), "");
    EXPECT_EQ(f.view.buttons[Button::btnQRB], "QRB ");
}

TEST(EntryLogic, LocatorInTheCallsignFieldShowsDistanceOnly) {
    EntryFixture f("entry-locator", ckMT);
    f.Type(Field::edCall, "JO99");
    EXPECT_EQ(f.session.Logg.LastFieldKind, "Loc");
    // The expected figures come from the same routine, measured from JO89WK to the typed square
    // taken as JO99MM, and rounded to whole numbers as the buttons show them. These captions
    // differ from the ones a callsign lookup writes.
    TLocator expected;
    CalcQrbQtf(expected, "JO89WK", "JO99MM");
    EXPECT_EQ(f.view.buttons[Button::btnQRB],
              "QRB: " + std::to_string(static_cast<long>(std::nearbyint(expected.Qrb))));
    EXPECT_EQ(f.view.buttons[Button::btnQTF],
              "Az °: " + std::to_string(static_cast<long>(std::nearbyint(expected.Qtf))));
    // A locator does not become a filter on the DU table: either there is no filter or it holds
    // some other value.
    EXPECT_TRUE(f.dm.DU.Filter().empty() || f.dm.DU.Filter()[0].Value != "JO99");

    // A Nordic prefix is a callsign even when it looks like a square.
    f.Set(Field::edCall, "");
    f.entry.KeyDown(Field::edCall, {});
    f.Type(Field::edCall, "SM55");
    EXPECT_EQ(f.session.Logg.LastFieldKind, "Call");
    // Typed as a callsign, the text becomes the single filter value on DU.
    ASSERT_EQ(f.dm.DU.Filter().size(), 1u);
    EXPECT_EQ(f.dm.DU.Filter()[0].Value, "SM55");
}

TEST(EntryLogic, MtMessageMustBeALocatorOnTheSquareList) {
    struct Case {
        const char* message;
        bool logged;
    };
    // A four-character square and a locator off the MT list are refused; "?" stands for an unknown
    // locator and is logged, as is a listed six-character locator.
    const Case cases[] = {{"JO99", false}, {"KP20LE", false}, {"?", true}, {"JO99BM", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EntryFixture f("entry-mt-square", ckMT);
        f.Set(Field::edCall, "SM5ABC");
        f.Set(Field::edNumRe, "001");
        f.Set(Field::edMsgRe, c.message);
        f.Enter(Field::edMsgRe);
        EXPECT_EQ(f.dm.Logg.RecordCount(), c.logged ? 1 : 0);
        // Logged cases end here. Refused ones must show exactly one dialog naming the locator,
        // turn the message text red and keep the focus on it for correction.
        if (c.logged)
            continue;
        ASSERT_EQ(f.dialogs.asked.size(), 1u);
        EXPECT_EQ(f.dialogs.asked[0].text,
                  "Lokator " + std::string(c.message) +
                      " är inte giltig lokator i MånadsTest!\r\nFick du inte lokatorn rätt så "
                      "skriv ett \"?\" istället! ");
        EXPECT_EQ(f.view.fields[Field::edMsgRe].textColor, TextColor::Red);
        EXPECT_EQ(f.view.focus, Field::edMsgRe);
    }
}

TEST(EntryLogic, MessageEnterRefusesWhatIsMissing) {
    struct Case {
        const char* name;
        ContestKindCode kind;
        const char* call;
        const char* number;
        const char* message;
        Field focus;
        Field red;
    };
    // Enter on the message sends the focus to the field that is missing; in NAC an empty number
    // does not stop it, and the message is what must be a full locator.
    const Case cases[] = {
        {"no call", ckMT, "", "001", "JO99BM", Field::edCall, Field::edCall},
        {"no number", ckMT, "SM5ABC", "", "JO99BM", Field::edNumRe, Field::edNumRe},
        {"nac empty", ckNAC, "SM5ABC", "", "", Field::edMsgRe, Field::edMsgRe},
        {"nac no locator", ckNAC, "SM5ABC", "", "JO99", Field::edMsgRe, Field::edMsgRe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f(std::string("entry-refuse"), c.kind);
        f.Set(Field::edCall, c.call);
        f.Set(Field::edNumRe, c.number);
        f.Set(Field::edMsgRe, c.message);
        f.view.focus = Field::edMsgRe;
        f.Enter(Field::edMsgRe);
        EXPECT_EQ(f.dm.Logg.RecordCount(), 0);
        EXPECT_EQ(f.view.focus, c.focus);
        const auto& state = f.view.fields[c.red];
        // The missing field may show a flash whose first colour is red rather than a steady red,
        // so either passes.
        EXPECT_TRUE(state.color == FieldColor::Red ||
                    (state.flash && state.flash->first == FieldColor::Red));
    }
}

TEST(EntryLogic, NumberFieldTakesDigitsQueryAndDash) {
    EntryFixture f("entry-number", ckMT);
    // Digits, "?", "-", "." and backspace (8) are taken, while letters and space are refused; the
    // return value tells whether the key was kept.
    const std::pair<char32_t, bool> keys[] = {{U'7', true},  {U'?', true},  {U'-', true},
                                              {U'.', true},  {U'A', false}, {U'O', false},
                                              {U' ', false}, {8, true}};
    for (const auto& [c, taken] : keys)
        EXPECT_EQ(f.entry.KeyPress(Field::edNumRe, c), taken) << static_cast<int>(c);
    f.view.setText(Field::edNumRe, "O1o");
    f.entry.FieldExit(Field::edNumRe);
    // On leaving, the letter O in either case is read as zero: "O1o" becomes "010".
    EXPECT_EQ(f.view.text(Field::edNumRe), "010");
}

TEST(EntryLogic, ReportFieldKeysAndItsCheckOnLeaving) {
    EntryFixture f("entry-report", ckMT);
    // The report field takes digits and the A suffix in either case, but not other letters.
    EXPECT_TRUE(f.entry.KeyPress(Field::edRstRe, U'5'));
    EXPECT_TRUE(f.entry.KeyPress(Field::edRstRe, U'a'));
    EXPECT_FALSE(f.entry.KeyPress(Field::edRstRe, U'B'));
    // A fourth character starts the report again.
    f.view.setText(Field::edRstRe, "5999");
    EXPECT_TRUE(f.entry.KeyPress(Field::edRstRe, U'5'));
    EXPECT_EQ(f.view.text(Field::edRstRe), "");
    f.view.setText(Field::edRstRe, "579");
    f.entry.KeyPress(Field::edRstRe, U'\r');
    EXPECT_EQ(f.view.focus, Field::edNumRe);
    // A letter key-down for T is handled by the field and empties it; leaving with the report
    // empty then fails and keeps the focus there.
    EXPECT_TRUE(f.entry.KeyDown(Field::edRstRe, {EntryKey::Letter, true, 'T'}));
    EXPECT_EQ(f.view.text(Field::edRstRe), "");
    EXPECT_FALSE(f.entry.FieldExit(Field::edRstRe));
    EXPECT_EQ(f.view.focus, Field::edRstRe);
    // The report keys step from the default report when the field is empty.
    f.entry.StepReceivedReport(false);
    EXPECT_EQ(f.view.text(Field::edRstRe), "589");
    f.view.setText(Field::edRSTSe, "519");
    f.entry.StepSentReport(false);
    // The sent report steps the same way as StepReport: "519" down crosses to "499".
    EXPECT_EQ(f.view.text(Field::edRSTSe), "499");
}

TEST(EntryLogic, QuickLogWithCtrlEnter) {
    // Ctrl+Enter logs a complete QSO from any of the four entry fields, clears the call, brings
    // the focus back and leaves QuickLog off again.
    for (Field from : {Field::edCall, Field::edNumRe, Field::edRstRe, Field::edMsgRe}) {
        SCOPED_TRACE(static_cast<int>(from));
        EntryFixture f("entry-quick", ckMT);
        f.Set(Field::edCall, "SM5ABC");
        f.Set(Field::edNumRe, "001");
        f.Set(Field::edMsgRe, "JO99BM");
        f.CtrlEnter(from);
        ASSERT_EQ(f.dm.Logg.RecordCount(), 1);
        EXPECT_EQ(f.Logged("MsgRe"), "JO99BM");
        EXPECT_EQ(f.view.text(Field::edCall), "");
        EXPECT_EQ(f.view.focus, Field::edCall);
        EXPECT_FALSE(f.session.Logg.QuickLog);
    }
}

TEST(EntryLogic, SacBandEntryAndLoggingFromTheNumber) {
    EntryFixture f("entry-sac", ckSAC);
    // The prefix list is loaded from the data folder before any callsign is typed in this SAC
    // session.
    f.session.CallParser.SetPrefixFile("prefix.lst", TARVO_DATA_DIR);
    // A band number typed in the call field and entered switches the band and empties the field
    // instead of being taken as a call.
    f.Type(Field::edCall, "40");
    f.Enter(Field::edCall);
    EXPECT_EQ(f.session.Logg.Band, "40");
    EXPECT_EQ(f.view.text(Field::edCall), "");
    EXPECT_TRUE(f.sender.sent.empty()); // no CQ for the band command

    f.Type(Field::edCall, "DL1ABC");
    f.Enter(Field::edCall);
    EXPECT_EQ(f.view.focus, Field::edNumRe);
    f.sender.sent.clear();
    // In SAC the QSO is logged from the number field; Enter with it empty paints it red and logs
    // nothing.
    f.Enter(Field::edNumRe);
    EXPECT_EQ(f.view.fields[Field::edNumRe].color, FieldColor::Red);
    EXPECT_EQ(f.dm.Logg.RecordCount(), 0);
    f.Type(Field::edNumRe, "15");
    f.Enter(Field::edNumRe);
    ASSERT_EQ(f.dm.Logg.RecordCount(), 1);
    EXPECT_EQ(f.Logged("Band"), "40");
    EXPECT_EQ(f.sender.sent, Sent{"CW RTU DE %O TEST"});
    EXPECT_EQ(f.view.focus, Field::edCall);
    EXPECT_EQ(f.session.Sac.SacQso[1], 1);
}

TEST(EntryLogic, ClearKeyAndEnterWithoutALog) {
    EntryFixture f("entry-clear", ckMT);
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.view.focus = Field::edNumRe;
    // With the focus on the number, the clear action moves the focus to the received report and
    // keeps the call.
    f.entry.actRensaInmatningarExecute();
    EXPECT_EQ(f.view.focus, Field::edRstRe);
    EXPECT_EQ(f.view.text(Field::edCall), "SM5ABC");
    f.view.focus = Field::edCall;
    f.session.Logg.Transmitting = true;
    // From the call field while transmitting, the clear action empties the fields, sends Stop and
    // removes the DU filter.
    f.entry.actRensaInmatningarExecute();
    EXPECT_EQ(f.view.text(Field::edCall), "");
    EXPECT_EQ(f.view.text(Field::edNumRe), "");
    EXPECT_EQ(f.sender.sent, Sent{"Stop"});
    EXPECT_TRUE(f.dm.DU.Filter().empty());

    // With no log open, Enter on a callsign puts one question to the operator.
    f.session.Logg.LogOpen = false;
    f.Type(Field::edCall, "SM5ABC");
    f.Enter(Field::edCall);
    ASSERT_EQ(f.dialogs.asked.size(), 1u);
    EXPECT_EQ(f.dialogs.asked[0].text, "Öppna Loggen först!");
    EXPECT_EQ(f.dialogs.asked[0].title, "OK");
}

// A register of one station, and the callsign list shipped with the program.
struct RegisterFixture : EntryFixture {
    // Prepare comes before OpenMasterTable, which reports through the fixture's dialogs. The
    // single register row for SM5XYZ is appended and posted, then master.dta is loaded from the
    // data folder.
    RegisterFixture(const std::string& name, ContestKindCode kind) : EntryFixture(name, kind) {
        const std::filesystem::path folder = TestFolder(name);
        session.Master.Prepare(folder);
        session.Master.OpenMasterTable(dialogs);
        TMemTable& master = session.Master.tblMTMaster;
        master.Append();
        master.SetText("Call", "SM5XYZ");
        master.SetText("Name", "Kalle");
        master.SetText("Locator", "JO99BM");
        master.Post();
        session.MC.LoadMasterFile(std::filesystem::path(TARVO_DATA_DIR) / "master.dta");
    }
};

TEST(EntryLogic, RegisterFillsNameAndLocatorAndCompletesTheCall) {
    RegisterFixture f("entry-register", ckMT);
    f.Type(Field::edCall, "SM5XYZ");
    EXPECT_EQ(f.view.text(Field::edMsgRe), "JO99BM");
    EXPECT_EQ(f.view.text(Field::edNamn), "Kalle");
    // MsgFromMaster records that the message came from the register rather than from the operator.
    EXPECT_TRUE(f.session.Logg.MsgFromMaster);
    EXPECT_TRUE(f.view.buttons[Button::btnQTF].starts_with("QTE : "));
    // Another callsign takes the register's locator away again.
    f.Set(Field::edCall, "SM5XY");
    EXPECT_EQ(f.view.text(Field::edMsgRe), "");
    EXPECT_EQ(f.view.text(Field::edNamn), "");

    // Enter completes a partial callsign from the register when the setting asks for it.
    f.session.Station.CCCB = true;
    f.Set(Field::edCall, "SM5X");
    // With CCCB set, Enter on "SM5X" completes the call to SM5XYZ.
    f.Enter(Field::edCall);
    EXPECT_EQ(f.view.text(Field::edCall), "SM5XYZ");

    // A logged callsign that the register lacks is added to it.
    f.Set(Field::edCall, "SM5ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    EXPECT_TRUE(f.session.Master.IsInMaster("SM5ABC"));
}

TEST(EntryLogic, MasterListShowsTheKnownCallsigns) {
    RegisterFixture f("entry-masterlist", ckSAC);
    // Every listed call must contain "SM5", checked with find anywhere in the text rather than as
    // a prefix.
    f.Type(Field::edCall, "SM5");
    ASSERT_FALSE(f.view.masterList.empty());
    for (const std::string& call : f.view.masterList)
        EXPECT_NE(call.find("SM5"), std::string::npos) << call;
}

TEST(EntryLogic, NrauCallsignBringsBackTheDistrict) {
    EntryFixture f("entry-nrau", ckNRAU);
    f.Set(Field::edCall, "ES1ABC");
    f.Set(Field::edNumRe, "001");
    f.Set(Field::edMsgRe, "HM");
    f.Enter(Field::edMsgRe);
    ASSERT_EQ(f.dm.Logg.RecordCount(), 1);

    // On 40 the call from the 80 QSO brings back its district "HM" without being a duplicate; on
    // 80 it is one.
    f.session.Logg.Band = "40";
    f.Type(Field::edCall, "ES1ABC");
    EXPECT_EQ(f.view.text(Field::edMsgRe), "HM");
    EXPECT_FALSE(f.session.Logg.IsDupe);
    f.session.Logg.Band = "80";
    f.Set(Field::edCall, "ES1ABC");
    EXPECT_TRUE(f.session.Logg.IsDupe);

    // Typing while the keyer sends stops it, and nothing else happens.
    f.sender.sent.clear();
    f.session.Logg.Transmitting = true;
    f.Set(Field::edCall, "ES1AB");
    EXPECT_EQ(f.sender.sent, Sent{"Stop"});
    EXPECT_EQ(f.view.text(Field::edMsgRe), "HM");
}

TEST(EntryLogic, TypingStopsTheAutoCq) {
    EntryFixture f("entry-autocq", ckMT);
    // The sender's auto-CQ flag alone is enough for a single typed letter to send Stop, and the DU
    // filter stays empty.
    f.sender.autoCq = true;
    f.Set(Field::edCall, "S");
    EXPECT_EQ(f.sender.sent, Sent{"Stop"});
    EXPECT_TRUE(f.dm.DU.Filter().empty());
}

// In the simulator nothing is sent; the run exchange still takes its serial number.
TEST(EntryLogic, SimulatorSendsNothing) {
    EntryFixture f("entry-simulator", ckMT);
    f.session.Logg.SimulatorMode = true;
    f.Set(Field::edCall, "SM5ABC");
    f.Enter(Field::edCall);
    // Enter on the call still fills the serial and moves to the number, as in a run.
    EXPECT_EQ(f.view.text(Field::edNumSe), "001");
    EXPECT_EQ(f.view.focus, Field::edNumRe);
    f.Set(Field::edNumRe, "1");
    f.Set(Field::edMsgRe, "JO99BM");
    f.Enter(Field::edMsgRe);
    EXPECT_EQ(f.dm.Logg.RecordCount(), 1);
    EXPECT_TRUE(f.sender.sent.empty());
}

} // namespace
} // namespace tarvo::test
