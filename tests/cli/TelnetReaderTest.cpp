// The companion's reading of a node's text: telnet negotiation, lines and the login
// prompt; spot lines to records; the wait between tries.
#include "tools/telnet/ReconnectDelay.h"
#include "tools/telnet/SpotFreq.h"
#include "tools/telnet/SpotReader.h"
#include "tools/telnet/TelnetStream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tarvo::telnet {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// The call each stream is built with, and the text it sends back when it answers a login prompt.
const std::string Call = "SM5XYZ";
// The whole answer to a prompt, with CR LF after the call. Tests use ends_with(Answer) because
// option refusals can come before it in the same reply.
const std::string Answer = Call + "\r\n";

// Feeds each piece in order to one stream, then joins the replies and appends the lines. A case
// can split bytes anywhere this way, which checks that a half line, a half command or an open
// subnegotiation carries over between Read calls. What each single Read returned is lost, so tests
// that need it call Read directly.
TTelnetInput ReadPieces(TTelnetStream& stream, const std::vector<std::string>& pieces) {
    TTelnetInput all;
    for (const std::string& piece : pieces) {
        TTelnetInput in = stream.Read(piece);
        all.Reply += in.Reply;
        all.Lines.insert(all.Lines.end(), in.Lines.begin(), in.Lines.end());
    }
    return all;
}

// CR, LF, CR LF and LF CR each end a line, and an empty line is never given out. Text with no end
// yet is held back. Control bytes are removed and TAB becomes a blank, so an escape sequence loses
// only its ESC byte and "[1m" stays. Bytes above 0x7f pass unchanged. No case here asks for an
// answer, so Reply must stay empty.
TEST(TelnetStream, CutsLinesAtCrAndLfAcrossReads) {
    struct Case {
        std::vector<std::string> Pieces;
        Lines Expected;
    };
    const std::vector<Case> cases{
        {{"DX de A1A: 1\r\n"}, {"DX de A1A: 1"}},
        {{"ab", "c\r", "\nde", "f\n"}, {"abc", "def"}},
        {{"a\rb\nc\r\nd\n\re"}, {"a", "b", "c", "d"}},            // "e" waits for its end
        {{"\r\n\r\n", "\n", "x\r"}, {"x"}},                       // no empty lines
        {{"a\tb\x01\x1b[1mc\x7f\n"}, {"a b[1mc"}},                // controls dropped, TAB a blank
        {{"\x03\x07\x08\n"}, {}},                                 // only controls: nothing
        {{"caf\xe9 \x80 \xc3\xa5\n"}, {"caf\xe9 \x80 \xc3\xa5"}}, // other bytes kept as sent
        {{"a\xff\xff", "b\n"}, {std::string("a\xff") + "b"}},     // IAC IAC is the byte 255
    };
    // Each case gets a fresh stream, so state held back by one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Pieces));
        TTelnetStream stream(Call);
        const TTelnetInput in = ReadPieces(stream, c.Pieces);
        EXPECT_EQ(in.Lines, c.Expected);
        EXPECT_EQ(in.Reply, "");
    }
}

// The protocol's bytes, and the options nodes ask for.
const std::string Iac = "\xff";
// Each command is Iac and one more byte. The cases below expect Do to be answered with Wont, and
// Will with Dont, for the same option.
const std::string Will = Iac + "\xfb", Wont = Iac + "\xfc", Do = Iac + "\xfd", Dont = Iac + "\xfe";
const std::string Sb = Iac + "\xfa", Se = Iac + "\xf0", Nop = Iac + "\xf1", Ga = Iac + "\xf9";
// Any option is refused the same way; the stream only has to send the option byte back inside its
// refusal.
const std::string Echo = "\x01", Sga = "\x03", Ttype = "\x18", Naws = "\x1f";

// Refusals come out in the order the requests arrived. Nop and Ga are removed from the text.
// Everything from Sb to Se is skipped: text, doubled Iac, line ends and even Do requests inside
// it. Text on both sides of a command joins into one line, as "a", "b" and "c" become "abc".
TEST(TelnetStream, RefusesEveryOptionAndDropsCommandsFromTheText) {
    struct Case {
        std::vector<std::string> Pieces;
        std::string Reply;
        Lines Expected;
    };
    // The fourth case splits one request over three reads and still gets its Wont. The eighth
    // opens Sb in one read and closes it two reads later, so "x", the line end and "y" never
    // become a line.
    const std::vector<Case> cases{
        {{Do + Ttype}, Wont + Ttype, {}},
        {{Will + Echo}, Dont + Echo, {}},
        {{Dont + Echo + Wont + Sga}, "", {}}, // a refusal needs no answer
        {{Iac, "\xfd", Naws + "ab\n"}, Wont + Naws, {"ab"}},
        {{"a" + Will + Sga + "b" + Do + Echo + "c\n"}, Dont + Sga + Wont + Echo, {"abc"}},
        {{"a" + Nop + Ga + "b\n"}, "", {"ab"}},
        {{"a" + Sb + Ttype + "\x01" + Se + "b\n"}, "", {"ab"}},
        {{"a" + Sb + Ttype, "x" + Iac + Iac + "\ny\r", Se + "b\n"}, "", {"ab"}},
        {{"a" + Sb + Ttype + Do + Echo + Se + "b\n"}, "", {"ab"}}, // no request inside SB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Pieces));
        TTelnetStream stream(Call);
        const TTelnetInput in = ReadPieces(stream, c.Pieces);
        EXPECT_EQ(in.Reply, c.Reply);
        EXPECT_EQ(in.Lines, c.Expected);
    }
}

// The cases show what counts as a prompt. The text before a colon must end in one of the words in
// the answered cases, in any letter case. Blanks and TABs may follow the colon, or a line end. A
// prompt split over reads is answered when its colon arrives. Text after the colon ("please"),
// "call sign" and "calls" are not answered. A second prompt on the same connection gets nothing,
// and a refusal in the same read comes before the answer.
TEST(TelnetStream, AnswersTheFirstPromptOfEachConnectionAndNothingEarlier) {
    struct Step {
        std::string Bytes;
        std::string Reply;
        bool Restart = false; // a new connection before the bytes
    };
    const std::vector<std::vector<Step>> cases{
        {{"login: ", Answer}},
        {{"Please enter your call:", Answer}},
        {{"CALLSIGN:  \t", Answer}},
        {{"Welcome\r\nLogin:\r\n", Answer}},
        {{"Welcome to the node\r\n", ""}, {"log", ""}, {"in: ", Answer}},
        {{"login: please", ""}, {"\r\n", ""}},
        {{"Enter your callsign\r\n", ""}, {"call sign: ", ""}, {"calls:", ""}},
        {{"login: ", Answer}, {"login: ", ""}, {"\r\ncall:\r\n", ""}},
        {{"login: ", Answer}, {"Hello\r\n", "", true}, {"call: ", Answer}},
        {{Do + Echo + "login: ", Wont + Echo + Answer}},
        {{"x" + Will + Echo + "Call", Dont + Echo}, {":", Answer}},
    };
    for (const std::vector<Step>& steps : cases) {
        TTelnetStream stream(Call);
        bool answered = false;
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::PrintToString(step.Bytes));
            // Restart begins a new connection, so the prompt that follows is answered again even
            // though an earlier one was.
            if (step.Restart)
                stream.Restart();
            EXPECT_EQ(stream.Read(step.Bytes).Reply, step.Reply);
            // The expected state stays true after an answer until a Restart, and turns true on any
            // step whose reply ends in Answer. Answered() is therefore also checked on steps that
            // send nothing.
            answered = (answered && !step.Restart) || step.Reply.ends_with(Answer);
            EXPECT_EQ(stream.Answered(), answered);
        }
    }
}

// Once answered, the unended prompt is given out as a line of its own, trailing blank included.
// The next spot then starts a fresh line instead of being joined to "login: ".
TEST(TelnetStream, TextAfterTheAnsweredPromptStartsALine) {
    TTelnetStream stream(Call);
    EXPECT_EQ(ReadPieces(stream, {"login: "}).Lines, Lines{"login: "});
    EXPECT_EQ(ReadPieces(stream, {"DX de A1A: 7000.0 JA1XYZ\r\n"}).Lines,
              Lines{"DX de A1A: 7000.0 JA1XYZ"});
}

// A line longer than MaxLineBytes is dropped in full up to its end, and the line after it is read
// as usual. The cases assume MaxLineBytes is below 5000. Bytes are counted across reads, and CR
// and LF in separate reads still make one end. An overlong spot yields nothing rather than a cut
// spot. A prompt at the end of an overlong line is not answered. Control bytes are removed before
// counting, so 5000 of them between "a" and "b" still give "ab".
TEST(TelnetStream, DropsALineOverTheLimitWhole) {
    // Exactly MaxLineBytes bytes are kept; one more byte, as in "one over", drops the line.
    const std::string limit(TTelnetStream::MaxLineBytes, 'x');
    struct Case {
        std::string Name;
        std::vector<std::string> Pieces;
        Lines Expected;
    };
    const std::vector<Case> cases{
        {"at the limit", {limit + "\n"}, {limit}},
        {"one over", {limit + "y\nnext\n"}, {"next"}},
        {"5000 bytes in pieces",
         {std::string(2000, 'x'), std::string(2000, 'x'), std::string(1000, 'x') + "\r",
          "\nnext\n"},
         {"next"}},
        {"a spot's start with an endless tail",
         {"DX de A1A: 7000.0 JA1XYZ " + std::string(5000, 'x') + "\r\n"},
         {}},
        {"a prompt at the end of it", {std::string(5000, 'x') + "login: "}, {}},
        {"controls do not count", {"a" + std::string(5000, '\x01') + "b\n"}, {"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTelnetStream stream(Call);
        const TTelnetInput in = ReadPieces(stream, c.Pieces);
        EXPECT_EQ(in.Lines, c.Expected);
        EXPECT_EQ(in.Reply, "");
    }
    // A new connection starts clean, whatever the last one left half read.
    TTelnetStream stream(Call);
    stream.Read(std::string(5000, 'x'));
    // Without this Restart, "abc" would be counted into the overlong line and dropped with it.
    stream.Restart();
    EXPECT_EQ(stream.Read("abc\n").Lines, Lines{"abc"});
    stream.Read("\xff\xfa");
    // This Restart ends the subnegotiation opened by Iac Sb. Without it, "def" would be skipped as
    // subnegotiation data.
    stream.Restart();
    EXPECT_EQ(stream.Read("def\n").Lines, Lines{"def"});
}

// The shipped prefix list, read once.
TCallParser& ShippedPrefixList() {
    // A function-local static, built on the first call, so every test in the process shares one
    // parser and the prefix file is read once.
    static TCallParser parser = [] {
        TCallParser p;
        p.SetPrefixFile(std::filesystem::path(TARVO_DATA_DIR) / "prefix.lst", TARVO_DATA_DIR);
        return p;
    }();
    return parser;
}

// 2024-05-01 21:07:30 UTC.
const std::chrono::system_clock::time_point Now =
    std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + 21h + 7min + 30s;

// Makes a new reader per call around the shared parser and the own locator. Now is passed as the
// clock, so a spot without a time of its own gets "2107", the hour and minute of Now.
std::optional<TSpotRecord> ReadSpot(std::string_view line, std::string_view own = "JO89WK") {
    TSpotReader reader(ShippedPrefixList(), own);
    return reader.Read(line, Now);
}

// The fields but distance and bearing, in record order.
struct TShown {
    // Distance and bearing are left out so these six fields can be compared at once. The defaulted
    // == lets EXPECT_EQ do that, and PrintTo shows them joined by "|" when a check fails.
    std::string Call, Time, Freq, Spotter, Country, Band;
    bool operator==(const TShown&) const = default;
};
void PrintTo(const TShown& s, std::ostream* os) {
    *os << s.Call << "|" << s.Time << "|" << s.Freq << "|" << s.Spotter << "|" << s.Country << "|"
        << s.Band;
}
// Takes each field from the record by its SpotField index, in the order TShown declares them.
TShown Shown(const TSpotRecord& r) {
    return {r[SpotField::Call],    r[SpotField::Time],    r[SpotField::Freq],
            r[SpotField::Spotter], r[SpotField::Country], r[SpotField::Band]};
}

// The spotter is the text between "DX de" and the first colon, trimmed and upper-cased; blanks
// before "DX" are allowed. Later colons, as in "time: 12:34", do not matter. The frequency is
// shown with one decimal. The call is upper-cased. Call and spotter are each cut to twelve
// characters, and country names are cut as well. "1234Z" is taken as a call with no country, and
// the time then comes from the clock.
TEST(SpotReader, ReadsSpotLinesAroundTheFirstColon) {
    struct Case {
        std::string Line;
        TShown Expected;
    };
    const std::vector<Case> cases{
        {"DX de SM5ABC:     14025.0  DL1ABC       CQ CQ                          1234Z",
         {"DL1ABC", "1234", "14025.0", "SM5ABC", "Fed. Rep. of Germany", "20"}},
        {"   DX de w3lpl-#:  7005 ja1xyz 599 tnx 0001Z JA",
         {"JA1XYZ", "0001", "7005.0", "W3LPL-#", "Japan", "40"}},
        {"DX de OH2BH :1840.5 KH6/DL1ABC",
         {"KH6/DL1ABC", "2107", "1840.5", "OH2BH", "Hawaii", "160"}},
        {"DX de K1TTT: 50313.0 VK9CA FT8 -12dB 0930Z via 1200Z",
         {"VK9CA", "1200", "50313.0", "K1TTT", "Cocos (Keeling) Isla", "6"}},
        {"DX de SM5ABC: 1296200 OZ1ABC time: 12:34",
         {"OZ1ABC", "2107", "1296200.0", "SM5ABC", "Denmark", "02"}},
        {"DX de SM5ABC: 14025.0 sm5abcdefghijklm",
         {"SM5ABCDEFGHI", "2107", "14025.0", "SM5ABC", "Sweden", "20"}},
        {"DX de sm5\xc3\xa5\xc3\xa4\xc3\xb6-2-#-#-# : 14025.0 SM5ABC",
         {"SM5ABC", "2107", "14025.0", "SM5\xe5\xe4\xf6-2-#-#", "Sweden", "20"}},
        {"DX de SM5\xe5\xe4\xf6: 14025.0 SM5ABC",
         {"SM5ABC", "2107", "14025.0", "SM5\xe5\xe4\xf6", "Sweden", "20"}},
        {"DX de SM5ABC: 14025.0 1234Z", {"1234Z", "2107", "14025.0", "SM5ABC", "", "20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::optional<TSpotRecord> spot = ReadSpot(c.Line);
        // ASSERT ends the case when the line is refused, before *spot would be read.
        ASSERT_TRUE(spot);
        EXPECT_EQ(Shown(*spot), c.Expected);
    }
}

// Only a line that starts with exactly "DX de ", followed by a spotter, a colon, a plain decimal
// frequency and a call holding both a letter and a digit, is read. An oversized frequency, a
// doubled blank and text before "DX" are refused too.
TEST(SpotReader, TakesNoOtherLine) {
    for (const std::string line : {
             "",
             "DX de",
             "DX de SM5ABC 14025.0 DL1ABC",          // no colon
             "DX de : 14025.0 DL1ABC",               // no spotter
             "DX de SM5 ABC: 14025.0 DL1ABC",        // a blank in the spotter
             "DX de SM5ABC: 14025.0",                // no call
             "DX de SM5ABC: DL1ABC 14025.0",         // call first
             "DX de SM5ABC: 14025,0 DL1ABC",         // a comma
             "DX de SM5ABC: 14025. DL1ABC",          // a point without digits
             "DX de SM5ABC: .5 DL1ABC",              // digits missing before the point
             "DX de SM5ABC: 14025.0.1 DL1ABC",       // two points
             "DX de SM5ABC: -14025.0 DL1ABC",        // a sign
             "DX de SM5ABC: 14025.0 DLABC",          // no digit in the call
             "DX de SM5ABC: 14025.0 1234",           // no letter in the call
             "DX de SM5ABC: 14025.0 DL1-ABC",        // a character no call has
             "DX de SM5ABC: 14025.0 DL1ABC\xc3\xa5", // nor this
             "DX de SM5ABC: 99999999999999999999999.0 DL1ABC",
             "DX  de SM5ABC: 14025.0 DL1ABC",
             "DXde SM5ABC: 14025.0 DL1ABC",
             "x DX de SM5ABC: 14025.0 DL1ABC",
             "WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms -> No Storms",
             "To ALL de SM5ABC: 14025.0 DL1ABC",
             "SM5XYZ de GB7DJK 23-May-2024 1234Z dxspider >",
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ReadSpot(line));
    }
}

// Rounding works on the decimal digits, not on a binary double. "18100.05" is exactly half with an
// even 0 before it, giving 18100.0. ".15" goes up to .2, but ".25" stays .2. ".0500" is still
// exactly half, while ".0501" is above half. Carries run through: 14099.99 gives 14100.0. Leading
// zeros go, and "7000." is refused.
TEST(SpotReader, RoundsTheFrequencyHalfToEvenOnItsText) {
    struct Case {
        std::string Khz, Expected;
    };
    const std::vector<Case> cases{
        {"18100.07", "18100.1"},
        {"21074", "21074.0"},
        {"18100.05", "18100.0"},
        {"18100.15", "18100.2"},
        {"18100.25", "18100.2"},
        {"18100.35", "18100.4"},
        {"18100.0500", "18100.0"},
        {"18100.0501", "18100.1"},
        {"18100.049999", "18100.0"},
        {"14000.95", "14001.0"},
        {"14099.99", "14100.0"},
        {"0014025.0", "14025.0"},
        {"7000.", ""},
        {"3799.9", "3799.9"},
        {"144300.1234", "144300.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Khz);
        const std::optional<TSpotRecord> spot = ReadSpot("DX de SM5ABC: " + c.Khz + " DL1ABC");
        // An empty string stands for a refused line, which is what "7000." expects.
        EXPECT_EQ(spot ? (*spot)[SpotField::Freq] : "", c.Expected);
    }
}

// Each band is checked at its low edge, its high edge with ".0", and 0.1 below and above. Both
// edges count as inside, and outside every band the line is refused.
TEST(SpotReader, SendsOnlySpotsInsideABandEdgesIncluded) {
    struct Band {
        std::string Code, Low, High, Below, Above;
    };
    const std::vector<Band> bands{
        {"160", "1800", "2000", "1799.9", "2000.1"},
        {"80", "3500", "4000", "3499.9", "4000.1"},
        {"60", "5250", "5450", "5249.9", "5450.1"},
        {"40", "7000", "7300", "6999.9", "7300.1"},
        {"30", "10100", "10150", "10099.9", "10150.1"},
        {"20", "14000", "14350", "13999.9", "14350.1"},
        {"17", "18068", "18168", "18067.9", "18168.1"},
        {"15", "21000", "21450", "20999.9", "21450.1"},
        {"12", "24890", "24990", "24889.9", "24990.1"},
        {"10", "28000", "29700", "27999.9", "29700.1"},
        {"6", "50000", "54000", "49999.9", "54000.1"},
        {"4", "70000", "71000", "69999.9", "71000.1"},
        {"2", "144000", "148000", "143999.9", "148000.1"},
        {"07", "420000", "450000", "419999.9", "450000.1"},
        {"02", "1240000", "1300000", "1239999.9", "1300000.1"},
    };
    // Returns "none" for a refused line, a text that no band code equals.
    const auto band = [](const std::string& khz) {
        const std::optional<TSpotRecord> spot = ReadSpot("DX de SM5ABC: " + khz + " DL1ABC");
        return spot ? (*spot)[SpotField::Band] : "none";
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.Code);
        EXPECT_EQ(band(b.Low), b.Code);
        EXPECT_EQ(band(b.High + ".0"), b.Code);
        EXPECT_EQ(band(b.Below), "none");
        EXPECT_EQ(band(b.Above), "none");
    }
    // The band is the rounded frequency's, the one the record shows.
    EXPECT_EQ(band("1799.95"), "160");
    // Half-to-even makes 2000.05 into 2000.0, inside 160, and 1799.95 into 1800.0. 2000.051 rounds
    // to 2000.1, so that line is refused.
    EXPECT_EQ(band("2000.05"), "160");
    EXPECT_EQ(band("2000.051"), "none");
    EXPECT_EQ(band("0"), "none");
}

// A time is a word of exactly four digits and an upper-case Z, standing alone after the call. The
// last such word wins. Its value is not range-checked, so "9999Z" is kept. Without one, the
// clock's "2107" is used.
TEST(SpotReader, TakesTheLastTimeAfterTheCallElseTheClock) {
    struct Case {
        std::string Rest, Time;
    };
    const std::vector<Case> cases{
        {"DL1ABC cq 1234Z", "1234"}, {"DL1ABC 1234Z cq", "1234"}, {"DL1ABC 0900Z x 1234Z", "1234"},
        {"DL1ABC", "2107"},          {"DL1ABC 1234", "2107"},     {"DL1ABC 12345Z", "2107"},
        {"DL1ABC 123Z", "2107"},     {"DL1ABC 1234z", "2107"},    {"DL1ABC x1234Z", "2107"},
        {"DL1ABC 9999Z", "9999"},    {"1234Z DL1ABC", "2107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rest);
        const std::optional<TSpotRecord> spot = ReadSpot("DX de SM5ABC: 14025.0 " + c.Rest);
        ASSERT_TRUE(spot);
        EXPECT_EQ((*spot)[SpotField::Time], c.Time);
    }
}

// Distance and bearing need a six-character locator, which may have blanks around it and any
// letter case, plus a known country. A four-character or invalid locator leaves both empty even
// when the country is found. An unknown prefix leaves all three empty. Values are shown as whole
// numbers, 1062.1 as "1062".
TEST(SpotReader, MeasuresFromTheOwnLocatorToTheCountrysPosition) {
    struct Case {
        std::string Call, Own, Country, Dist, Bearing;
    };
    const std::vector<Case> cases{
        // Germany's position 51.00 N 10.00 E lies in JO50AX; the great circle from the
        // middle of JO89WK to the middle of JO50AX is 1062.1 km at 211.1 degrees.
        {"DL1ABC", "JO89WK", "Fed. Rep. of Germany", "1062", "211"},
        {"DL1ABC", " jo89wk ", "Fed. Rep. of Germany", "1062", "211"},
        {"DL1ABC", "", "Fed. Rep. of Germany", "", ""},
        {"DL1ABC", "JO89", "Fed. Rep. of Germany", "", ""},
        {"DL1ABC", "ZZ99ZZ", "Fed. Rep. of Germany", "", ""},
        {"QQ1ZZ", "JO89WK", "", "", ""},
        {"1B1ABC", "JO89WK", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Call + " from '" + c.Own + "'");
        const std::optional<TSpotRecord> spot = ReadSpot("DX de SM5ABC: 7005.0 " + c.Call, c.Own);
        ASSERT_TRUE(spot);
        EXPECT_EQ((*spot)[SpotField::Country], c.Country);
        EXPECT_EQ((*spot)[SpotField::Dist], c.Dist);
        EXPECT_EQ((*spot)[SpotField::Bearing], c.Bearing);
    }
}

// The country is looked up on the full call. Only the record's Call field is cut to twelve
// characters, ending in "/".
TEST(SpotReader, FindsTheCountryOfTheWholeCallBeforeItIsCut) {
    // Cut to twelve, the call would lose the "/KH6" that puts it on Hawaii.
    const std::optional<TSpotRecord> spot = ReadSpot("DX de SM5ABC: 7005.0 dl1abcdefgh/kh6");
    ASSERT_TRUE(spot);
    EXPECT_EQ((*spot)[SpotField::Call], "DL1ABCDEFGH/");
    EXPECT_EQ((*spot)[SpotField::Country], "Hawaii");
}

// Each Next doubles the wait, starting at 2 s and capping at 60 s, so 32 s is followed by 60 s
// rather than 64 s. LoggedIn starts the sequence over, and calling it twice is the same as once.
TEST(ReconnectDelay, DoublesFromTwoSecondsToAMinuteAndStartsOverAfterALogin) {
    TReconnectDelay delay;
    std::vector<std::chrono::seconds> waits;
    for (int i = 0; i < 8; ++i)
        waits.push_back(delay.Next());
    EXPECT_EQ(waits, (std::vector<std::chrono::seconds>{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s}));
    delay.LoggedIn();
    EXPECT_EQ(delay.Next(), 2s);
    EXPECT_EQ(delay.Next(), 4s);
    delay.LoggedIn();
    delay.LoggedIn();
    EXPECT_EQ(delay.Next(), 2s);
}

} // namespace
} // namespace tarvo::telnet
