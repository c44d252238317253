/*
 * Checks that TCwMessages expands % macros in a CW message from the typed entry fields, the
 * station settings, the log and the register. The fixture gives the log and the entry line known
 * and distinct values, so each expected string shows where a value came from. Parse_Msg is given
 * whole texts, ParseMacro single macros, and ConvSerial and ConvRST the number cutting on its own.
 * In the expected strings each macro, known or not, becomes a space plus its value. Letters that
 * follow a macro inside the same word are dropped.
 */
#include "cw/CwMessages.h"

#include "support/FakeMainView.h"
#include "support/LogStoreFixture.h"
#include "support/TestFolder.h"

#include "text/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace tarvo::test {
namespace {

// The test's folder emptied of what an earlier run left, and the log's place in it.
std::filesystem::path FreshLogFolder() {
    // FreshLogFolder runs in the base-class initializer, so the folder is emptied before
    // LogStoreFixture builds its log in it, and no QSO from an earlier test can leak in.
    std::filesystem::remove_all(TestFolder());
    return TestFolder("log");
}

// A log of two QSOs (the last one to SM7BBB with 599, 001 and JO99BM sent) and an entry
// line with a call typed and its own sent report, number and message.
struct CwMessagesFixture : LogStoreFixture {
    // The order matters: the own call and locator are set first, then the two QSOs are logged, and
    // only then is the entry line filled. The typed call SM5XYZ matches neither logged call, so a
    // test can tell typed values from logged ones.
    CwMessagesFixture() : LogStoreFixture(FreshLogFolder()) {
        session.Station.edOwnCall = "SM5ABC";
        session.Station.edLocator = "JO89WK";
        AddQso("SM6AAA");
        AddQso("SM7BBB");
        Type("SM5XYZ", "579", "012", "JP70AB");
    }
    // All four entry fields are written on every call, so no field from the previous case survives
    // into the next one.
    void Type(const std::string& call, const std::string& rst, const std::string& nr,
              const std::string& msg) {
        view.setText(Field::edCall, call);
        view.setText(Field::edRSTSe, rst);
        view.setText(Field::edNumSe, nr);
        view.setText(Field::edMsgSe, msg);
    }

    FakeMainView view;
    // cw is declared after view and after the base's session and dm, so everything it is built on
    // already exists when it is constructed.
    TCwMessages cw{session.Station, session.Master, dm, view};
};

TEST(CwMessages, ParseMsgJoinsLiteralsAndMacros) {
    struct Case {
        std::string text;
        std::string expanded;
    };
    // Two traces from the cases. For "%Oxyz" the trailing "xyz" is dropped, giving " SM5ABC". For
    // "%N" with 012 each 0 becomes "T " and the other digits stay, giving " T 12". Unknown macros
    // ("%X", "%å", a lone "%") give only their space. An all-blank text gives "", but leading and
    // trailing blanks around literal words are kept.
    const Case cases[] = {
        {"CQ TEST %O %O", "CQ TEST  SM5ABC SM5ABC"},
        {"%O %O TEST", " SM5ABC SM5ABC TEST"},
        {"%c %C", " SM5XYZ SM5XYZ"},
        {"%Oxyz TEST", " SM5ABC TEST"},
        {"%O  %O", " SM5ABC  SM5ABC"},
        {"%O ", " SM5ABC "},
        {"%C %R %N %M", " SM5XYZ 57N T 12 JP70AB"},
        {"NR %N", "NR  T 12"},
        {"LOC %l", "LOC  JO89WK"},
        {"%< %>", " < >"},
        {"A %X B", "A   B"},
        {"TEST %", "TEST  "},
        {"Hej Åke %o", "Hej Åke  SM5ABC"},
        {"%å TEST", "  TEST"},
        {"  TEST DE SM5ABC  ", "  TEST DE SM5ABC  "},
        {"", ""},
        {"   ", ""},
    };
    CwMessagesFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(f.cw.Parse_Msg(c.text), c.expanded);
    }
}

TEST(CwMessages, TypedCallTakesTheEntryFieldsAndNoCallTheLastLoggedQso) {
    struct Case {
        std::string call, rst, nr, msg;
        std::string expanded;
    };
    // The last two cases show that a call of only spaces counts as no call. The logged 599 becomes
    // 5NN, and the logged 001 becomes "T T 1" (0 to "T ", 0 to "T ", 1 to "1").
    const Case cases[] = {
        {"SM5XYZ", "579", "012", "JP70AB", " SM5XYZ 57N T 12 JP70AB"},
        // A typed call never falls back to the log for a field left empty.
        {"SM5XYZ", "", "", "", " SM5XYZ   "},
        {"", "579", "012", "JP70AB", " SM7BBB 5NN T T 1 JO99BM"},
        {"   ", "579", "012", "JP70AB", " SM7BBB 5NN T T 1 JO99BM"},
    };
    CwMessagesFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE("call '" + c.call + "'");
        f.Type(c.call, c.rst, c.nr, c.msg);
        EXPECT_EQ(f.cw.Parse_Msg("%C %R %N %M"), c.expanded);
    }
}

TEST(CwMessages, LastLoggedValuesAreTrimmedAndAnEmptyLogGivesNothing) {
    CwMessagesFixture f;
    f.Type("", "", "", "");
    // Every logged string field is padded with a space before it and two after it, so the
    // unchanged result proves that logged values are trimmed before use.
    f.dm.Logg.UpdateRows([&](TRow& row) {
        for (const char* field : {"Call", "RstSe", "NumSe", "MsgSe"}) {
            const auto at = static_cast<std::size_t>(f.dm.Logg.FieldIndex(field));
            auto& value = std::get<std::string>(row.Values[at]);
            value = " " + value + "  ";
        }
    });
    EXPECT_EQ(f.cw.Parse_Msg("%C %R %N %M"), " SM7BBB 5NN T T 1 JO99BM");

    // Closing the log table and creating it again leaves an empty log. Each of the four macros
    // then gives only its leading space, which makes four spaces.
    f.dm.Logg.Close();
    f.dm.CreateLogTable();
    EXPECT_EQ(f.cw.Parse_Msg("%C %R %N %M"), "    ");
}

TEST(CwMessages, ExpandingFromTheLogLeavesTheLogCursorWhereItIs) {
    CwMessagesFixture f;
    f.Type("", "", "", "");
    // The cursor is put on the first QSO, yet the expansion still reads the last one. The checks
    // that follow show the cursor was put back on record 0.
    f.dm.Logg.First();
    EXPECT_EQ(f.cw.Parse_Msg("%C %R %N %M"), " SM7BBB 5NN T T 1 JO99BM");
    EXPECT_EQ(f.dm.Logg.RecNo(), 0);
    EXPECT_EQ(f.dm.Logg.Text("Call"), "SM6AAA");
}

TEST(CwMessages, AbbreviationSwitchesReachTheMacros) {
    CwMessagesFixture f;
    f.Type("SM5XYZ", "599", "100", "");
    // With ShortSerialCheckBox off, 100 stays uncut while 599 still becomes 5NN. Turning it on
    // cuts 100 to "1T T ". Turning NioCheckBox off leaves 599 as it is.
    f.session.Station.ShortSerialCheckBox = false;
    EXPECT_EQ(f.cw.Parse_Msg("%R %N"), " 5NN 100");
    f.session.Station.ShortSerialCheckBox = true;
    f.session.Station.NioCheckBox = false;
    EXPECT_EQ(f.cw.Parse_Msg("%R %N"), " 599 1T T ");
}

TEST(CwMessages, CutNumbers) {
    struct Case {
        std::string text;
        bool on;
        std::string serial;
        std::string rst;
    };
    // Traces for 909 with cutting on: as a serial, 0 becomes "T " and 9 stays, giving "9T 9"; as a
    // report, 9 becomes N and 0 stays, giving "N0N". With cutting off, both return the text
    // unchanged.
    const Case cases[] = {
        {"010", true, "T 1T ", "010"}, {"010", false, "010", "010"}, {"599", true, "599", "5NN"},
        {"599", false, "599", "599"},  {"909", true, "9T 9", "N0N"}, {"", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.on ? " on" : " off"));
        EXPECT_EQ(ConvSerial(c.text, c.on), c.serial);
        EXPECT_EQ(ConvRST(c.text, c.on), c.rst);
    }
}

TEST(CwMessages, FirstNameOnlyWhenTheRegisterRecordIsTheTypedCall) {
    CwMessagesFixture f;
    // With no register open, %F gives an empty string, not a space.
    EXPECT_EQ(f.cw.ParseMacro("%F"), "") << "register not open";

    TMasterData& master = f.session.Master;
    std::filesystem::create_directories(TestFolder("app"));
    master.Prepare(TestFolder("app"));
    master.OpenMasterTable(f.dialogs);
    EXPECT_EQ(f.cw.ParseMacro("%F"), "") << "register without a record";
    // Kalle's name is stored padded, so the "Kalle" expected below shows that the name is trimmed.
    for (const auto& [call, name] : {std::pair{"SM6AAA", "Olle"}, {"SM5XYZ", " Kalle "}}) {
        master.tblMTMaster.Append();
        master.tblMTMaster.SetText("Call", call);
        master.tblMTMaster.SetText("Name", name);
        master.tblMTMaster.Post();
    }
    // moveTo walks the register from its first record to the one whose trimmed call matches. Its
    // ASSERT only leaves the lambda, so the test goes on after a failure.
    const auto moveTo = [&](const std::string& call) {
        TMemTable& t = master.tblMTMaster;
        for (t.First(); !t.Eof() && Trim(t.Text("Call")) != call; t.Next()) {
        }
        ASSERT_FALSE(t.Eof()) << call;
    };
    moveTo("SM5XYZ");

    struct Case {
        std::string call;
        std::string name;
    };
    // The typed call is trimmed before it is compared, and %f gives the same as %F. SM6AAA is in
    // the register, but the current record is SM5XYZ, so it gets no name.
    const Case cases[] = {{"SM5XYZ", "Kalle"}, {" SM5XYZ ", "Kalle"}, {"SM6AAA", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE("call '" + c.call + "'");
        f.view.setText(Field::edCall, c.call);
        EXPECT_EQ(f.cw.ParseMacro("%f"), c.name);
    }

    moveTo("SM6AAA");
    f.view.setText(Field::edCall, "SM6AAA");
    // After moving to SM6AAA's record, the name follows the record: the literal "TU " plus the
    // macro's own space gives two spaces before Olle.
    EXPECT_EQ(f.cw.Parse_Msg("TU %F"), "TU  Olle");
}

} // namespace
} // namespace tarvo::test
