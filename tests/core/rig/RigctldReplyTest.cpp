/*
 * Checks how rigctld reply text is read. ParseRigReply splits a reply into its value lines and the
 * code from its closing "RPRT n" line. RigReplyValue, IsRigctldProtocol and RigTypeOf then read
 * those lines. ParseRigHz, ParseRigOffset and IsRigModeToken check single values. TRigReplyReader
 * gathers socket chunks into whole replies no larger than MaxRigReplyBytes. RigctldModeToken and
 * RigModeText map between program modes and rig tokens.
 */
#include "rig/RigctldReply.h"
#include "rig/RigctldRadio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvo {
namespace {

// What the installed rigctld (Hamlib 4.5) sends, cut short where it does not matter.
constexpr std::string_view DumpState =
    "dump_state:\n1\n1\n0\n"
    "150000.000000 1500000000.000000 0x1ff -1 -1 0x77e00007 0xf\n"
    "RPRT 0\n";
// RigTypeOf joins the "Mfg name" and "Model name" values of this dump with a space, giving "Hamlib
// Dummy".
constexpr std::string_view DumpCaps = "dump_caps:\nCaps dump for model: 1\nModel name:\tDummy\n"
                                      "Mfg name:\tHamlib\nBackend version:\t20221128.0\n"
                                      "Write delay: 0mS, timeout 0mS, 0 retry\nRPRT 0\n";

// The echo line is dropped only when it names the command that was sent. A value is found only by
// its whole key before the colon, so "Freq" does not match "Frequency".
TEST(RigctldReply, SplitsRepliesIntoEchoValuesAndCode) {
    const auto freq = ParseRigReply("get_freq", "get_freq:\nFrequency: 145000000\nRPRT 0\n");
    ASSERT_TRUE(freq);
    EXPECT_EQ(freq->Code, 0);
    EXPECT_EQ(freq->Lines, std::vector<std::string>{"Frequency: 145000000"});
    EXPECT_EQ(RigReplyValue(*freq, "Frequency"), "145000000");
    EXPECT_EQ(RigReplyValue(*freq, "Freq"), std::nullopt);

    // CRLF line ends are accepted, and keys may hold spaces, as "TX VFO" does.
    const auto split =
        ParseRigReply("get_split_vfo", "get_split_vfo:\r\nSplit: 1\r\nTX VFO: VFOB\r\nRPRT 0\r\n");
    ASSERT_TRUE(split);
    EXPECT_EQ(RigReplyValue(*split, "Split"), "1");
    EXPECT_EQ(RigReplyValue(*split, "TX VFO"), "VFOB");

    // An error reply: only the echo of the command and its arguments.
    const auto refused = ParseRigReply("set_freq", "set_freq: abc\nRPRT -1\n");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code, -1);
    EXPECT_TRUE(refused->Lines.empty());

    // An echo of another command is no echo: it stays a line.
    const auto other = ParseRigReply("get_freq", "get_mode:\nRPRT 0\n");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Lines, std::vector<std::string>{"get_mode:"});
}

// These texts are refused because the closing report line is missing, lacks its newline, or is
// followed by more text. They are also refused when the report code is not one integer that fits:
// no digits, letters, two numbers, a lone sign, or too many digits.
TEST(RigctldReply, RefusesTextThatIsNoReply) {
    for (const std::string_view text :
         {"", "\n", "RPRT 0", "get_freq:\nFrequency: 1\n", "RPRT\n", "RPRT x\n", "RPRT 0 0\n",
          "RPRT 99999999999\n", "Frequency: 1\nRPRT 0\nmore\n", "get_freq:\nRPRT -\n"})
        EXPECT_FALSE(ParseRigReply("get_freq", text)) << "'" << text << "'";
}

TEST(RigctldReply, ServerProtocolAndRigType) {
    const auto state = ParseRigReply("dump_state", DumpState);
    ASSERT_TRUE(state);
    EXPECT_TRUE(IsRigctldProtocol(*state));
    const auto caps = ParseRigReply("dump_caps", DumpCaps);
    ASSERT_TRUE(caps);
    EXPECT_EQ(RigTypeOf(*caps), "Hamlib Dummy");

    struct Case {
        std::string_view Text;
        bool Rigctld;
    };
    // In these cases a dump_state counts as rigctld's only when its first value line, with
    // surrounding spaces ignored, is exactly "0" or "1". An empty first line, "2", "10" or other
    // text is refused.
    for (const Case c :
         {Case{"dump_state:\n0\n2\nRPRT 0\n", true}, Case{"dump_state:\n 1 \nRPRT 0\n", true},
          Case{"dump_state:\n2\n1\nRPRT 0\n", false}, Case{"dump_state:\n10\nRPRT 0\n", false},
          Case{"dump_state:\nRPRT 0\n", false}, Case{"dump_state:\n\n1\nRPRT 0\n", false},
          Case{"dump_state:\nrigctld 1\nRPRT 0\n", false}}) {
        const auto reply = ParseRigReply("dump_state", c.Text);
        ASSERT_TRUE(reply) << c.Text;
        EXPECT_EQ(IsRigctldProtocol(*reply), c.Rigctld) << c.Text;
    }
    // Without a "Mfg name:" line the type is empty, even though the model name is present.
    const auto nameless = ParseRigReply("dump_caps", "dump_caps:\nModel name:\tDummy\nRPRT 0\n");
    EXPECT_EQ(RigTypeOf(*nameless), "");
}

// Only plain decimal digits are taken, and a fractional part after them is dropped, not rounded:
// "14025123.7" gives 14025123. The limit is 1,000,000,000,000 Hz. Signs, exponents, hex, a bare or
// leading dot, units and empty text give nothing.
TEST(RigctldReply, FrequenciesAreWholeHertzOrNothing) {
    struct Case {
        std::string_view Text;
        std::optional<std::int64_t> Hz;
    };
    for (const Case c : {
             Case{"14025000", 14025000},
             Case{"14025000.000000", 14025000},
             Case{"14025123.7", 14025123},
             Case{"0", 0},
             Case{"3400000000", 3'400'000'000},   // past 32 bits
             Case{"10368000000", 10'368'000'000}, // 3 cm
             Case{"1000000000000", 1'000'000'000'000},
             Case{"1000000000001", std::nullopt}, // absurd
             Case{"99999999999999999999", std::nullopt},
             Case{"-14025000", std::nullopt},
             Case{"+14025000", std::nullopt},
             Case{"nan", std::nullopt},
             Case{"inf", std::nullopt},
             Case{"1e7", std::nullopt},
             Case{"14.025.000", std::nullopt},
             Case{"14025000.", std::nullopt},
             Case{".5", std::nullopt},
             Case{"14025000 Hz", std::nullopt},
             Case{"", std::nullopt},
             Case{"0x1ff", std::nullopt},
         })
        EXPECT_EQ(ParseRigHz(c.Text), c.Hz) << c.Text;
}

// Offsets are whole numbers with an optional single sign and a magnitude of at most 10,000,000.
// Fractions, doubled signs and a lone sign are refused.
TEST(RigctldReply, OffsetsAndModeTokens) {
    struct Case {
        std::string_view Text;
        std::optional<std::int64_t> Hz;
    };
    for (const Case c :
         {Case{"0", 0}, Case{"120", 120}, Case{"-9990", -9990}, Case{"+50", 50},
          Case{"10000000", 10'000'000}, Case{"-10000001", std::nullopt}, Case{"--5", std::nullopt},
          Case{"-", std::nullopt}, Case{"12.5", std::nullopt}, Case{"abc", std::nullopt}})
        EXPECT_EQ(ParseRigOffset(c.Text), c.Hz) << c.Text;

    // Mode tokens are upper-case letters and digits. Lower case, spaces, hyphens, the empty text
    // and a 17-letter token are refused.
    for (const std::string_view token : {"USB", "PKTLSB", "CWR", "FM", "WFM", "C4FM", "DSB"})
        EXPECT_TRUE(IsRigModeToken(token)) << token;
    for (const std::string_view token : {"", "usb", "USB 2400", "PKT-USB", "ABCDEFGHIJKLMNOPQ"})
        EXPECT_FALSE(IsRigModeToken(token)) << token;
}

// Add appends a chunk and reports Done once the buffer holds a line that begins with "RPRT" and
// ends with a newline. Reply gives the first whole reply, and Next drops it and looks for another
// in what remains.
TEST(RigctldReply, ReaderEndsAReplyAtItsReportLine) {
    TRigReplyReader r;
    // "RPRT" inside a line is no end; the line must begin with it.
    EXPECT_EQ(r.Add("get_freq:\nNote: RPRT 0\nFrequency: 1"), TRigReplyReader::Status::More);
    // The value "14025000" arrives split across two chunks and is joined in the buffer.
    EXPECT_EQ(r.Add("4025000\nRP"), TRigReplyReader::Status::More);
    // Nor is a report line before its newline.
    EXPECT_EQ(r.Add("RT 0"), TRigReplyReader::Status::More);
    // This chunk ends the first reply and carries a whole second one. Done reports only the first,
    // and the second waits for Next.
    EXPECT_EQ(r.Add("\nget_mode:\nRPRT 0\n"), TRigReplyReader::Status::Done);
    EXPECT_EQ(r.Reply(), "get_freq:\nNote: RPRT 0\nFrequency: 14025000\nRPRT 0\n");
    EXPECT_EQ(r.Next(), TRigReplyReader::Status::Done);
    EXPECT_EQ(r.Reply(), "get_mode:\nRPRT 0\n");
    // Both replies have been taken, so nothing stays buffered and the reader waits for more.
    EXPECT_EQ(r.Next(), TRigReplyReader::Status::More);
    EXPECT_EQ(r.Buffered(), 0u);
}

// Once the buffer passes MaxRigReplyBytes without a reply, Add returns TooLong. It keeps at most
// one byte past the bound and stays TooLong on later chunks.
TEST(RigctldReply, ReaderKeepsNoMoreThanTheBoundOfOneReply) {
    // A line that never ends, in the chunks a socket gives.
    TRigReplyReader endless;
    const std::string chunk(4096, 'x');
    TRigReplyReader::Status status = TRigReplyReader::Status::More;
    // The 256 chunks of 4096 bytes only cap the loop, so the test ends even if TooLong never
    // comes.
    for (int i = 0; i < 256 && status == TRigReplyReader::Status::More; ++i)
        status = endless.Add(chunk);
    EXPECT_EQ(status, TRigReplyReader::Status::TooLong);
    EXPECT_LE(endless.Buffered(), MaxRigReplyBytes + 1);
    EXPECT_EQ(endless.Add(chunk), TRigReplyReader::Status::TooLong);
    EXPECT_LE(endless.Buffered(), MaxRigReplyBytes + 1);

    // Many short lines: a flood with ends is no better.
    TRigReplyReader flood;
    std::string lines;
    // The lines already pass the bound before the report line is added, so a reply made of
    // well-formed lines is refused too.
    while (lines.size() <= MaxRigReplyBytes)
        lines += "Frequency: 1\n";
    EXPECT_EQ(flood.Add(lines + "RPRT 0\n"), TRigReplyReader::Status::TooLong);

    // Just under the bound is a reply.
    TRigReplyReader full;
    const std::string end = "\nRPRT 0\n";
    // The report line is counted in the total, so the whole reply is exactly MaxRigReplyBytes long
    // and is still accepted.
    const std::string big = std::string(MaxRigReplyBytes - end.size(), 'y') + end;
    EXPECT_EQ(full.Add(big), TRigReplyReader::Status::Done);
    EXPECT_EQ(full.Reply().size(), MaxRigReplyBytes);
}

// Each mode maps to the token the program sends. RigModeText reads a token back as display text,
// so both CW tokens read as "CW" and both packet tokens as "DIG".
TEST(RigModes, EveryModeHasItsTokenAndReadsBackAsItsText) {
    struct Case {
        RigMode Mode;
        std::string_view Token;
        std::string_view Text;
    };
    for (const Case c :
         {Case{RigMode::CwUpper, "CW", "CW"}, Case{RigMode::CwLower, "CWR", "CW"},
          Case{RigMode::SsbUpper, "USB", "USB"}, Case{RigMode::SsbLower, "LSB", "LSB"},
          Case{RigMode::DataUpper, "PKTUSB", "DIG"}, Case{RigMode::DataLower, "PKTLSB", "DIG"},
          Case{RigMode::Am, "AM", "AM"}, Case{RigMode::Fm, "FM", "FM"}}) {
        EXPECT_EQ(RigctldModeToken(c.Mode), c.Token);
        EXPECT_EQ(RigModeText(c.Token), c.Text);
    }
    // Tokens the program never sets but a rig reports.
    struct Read {
        std::string_view Token;
        std::string_view Text;
    };
    // Reading is case-sensitive: "usb" and any token not listed read as "UKN".
    for (const Read r :
         {Read{"PKTFM", "DIG"}, Read{"RTTY", "DIG"}, Read{"RTTYR", "DIG"}, Read{"FMN", "FM"},
          Read{"WFM", "UKN"}, Read{"AMS", "UKN"}, Read{"DSB", "UKN"}, Read{"", "UKN"},
          Read{"usb", "UKN"}, Read{"CWX", "UKN"}})
        EXPECT_EQ(RigModeText(r.Token), r.Text) << r.Token;
}

} // namespace
} // namespace tarvo
