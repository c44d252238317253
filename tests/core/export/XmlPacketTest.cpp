/*
 * Checks the XML data-packet export of a log table: the whole packet against a fixture file, the
 * type text written for each kind of field, the text written for each kind of value, the escaping
 * of attribute values, and the XML1Click command. XML1Click writes beside the log file with no
 * save prompt. Each test builds a fresh two-row XmlLog. One test gives the written file to xmllint
 * and is skipped where that tool is missing.
 */
#include "export/XmlPacket.h"

#include "logstore/TDM1.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"
#include "text/Cp1252.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// Expected files sit in the formats folder under the directory named by the TARVO_FIXTURES_DIR
// macro.
const fs::path Fixtures = fs::path(TARVO_FIXTURES_DIR) / "formats";

// A full row and a row with most fields empty.
struct XmlLog {
    // The first row fills every field the packet test needs. The second sets only five texts and
    // Po, so most of its fields stay empty in the packet.
    XmlLog() {
        dm.CreateLogTable();
        fs::create_directories(TestFolder());
        L.LogFileName = (TestFolder() / "SM5XYZ-MT-CW.bin").string();
        TMemTable& log = dm.Logg;
        log.Append();
        const std::pair<const char*, const char*> full[] = {
            {"Date", "2026-12-24"}, {"UTC", "1830"},     {"Call", "SM5ABC"}, {"RstSe", "599"},
            {"MsgSe", "JO89WK"},    {"NumSe", "001"},    {"RstRe", "579"},   {"Band", "80"},
            {"NumRe", "002"},       {"MsgRe", "JO99BM"}, {"Po", "2"},        {"Mul", "1"},
            {"Grid", "JO99"},       {"Mu", "JO99"},      {"Mode", "CW"},     {"Frq", "3510000"},
            {"QTF", "72"},          {"DxNr", "284"},     {"TxNr", "1"},      {"Prop", "TR"}};
        for (const auto& [name, value] : full)
            log.SetText(name, value);
        // QRB and Po are set as typed values through SetValue, not as text, so the packet shows
        // how a float and an integer are written.
        log.SetValue("QRB", 123.456);
        log.Post();
        log.Append();
        for (const auto& [name, value] : {std::pair{"Date", "2026-12-25"},
                                          {"UTC", "0905"},
                                          {"Call", "OH2BBB"},
                                          {"Band", "2"},
                                          {"Mode", "CW"}})
            log.SetText(name, value);
        log.SetValue("Po", std::int32_t{0});
        log.Post();
    }
    TDM1 dm;
    TLogg L;
    ScriptedDialogs dialogs;
};

TEST(XmlPacket, LogIsWrittenAsTheGoldenPacket) {
    XmlLog log;
    const fs::path file = TestFolder() / "log.xml";

    ASSERT_EQ(WriteDataPacket(file, log.dm.Logg), "");

    const std::string bytes = FileBytes(file);
    EXPECT_EQ(bytes, FileBytes(Fixtures / "log.xml"));
    // The whole packet is written on one line, with no CR or LF anywhere.
    EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos);
}

TEST(XmlPacket, FieldTypesByKindWithTheirFlags) {
    struct Case {
        TFieldType type;
        int size;
        bool required;
        bool readOnly;
        const char* text;
    };
    // Every integer kind maps to i4 and every decimal kind to r8, and Currency and AutoInc add a
    // SUBTYPE. Memo and Blob get no type text, so a Blob shows only its readonly flag. Flags
    // always follow the type in the order required, readonly.
    const Case cases[] = {
        {TFieldType::String, 15, false, false, R"("string" WIDTH="15")"},
        {TFieldType::SmallInt, 0, false, false, R"("i4")"},
        {TFieldType::Integer, 0, false, false, R"("i4")"},
        {TFieldType::Word, 0, false, false, R"("i4")"},
        {TFieldType::Boolean, 0, false, false, R"("boolean")"},
        {TFieldType::Float, 0, false, false, R"("r8")"},
        {TFieldType::BCD, 0, false, false, R"("r8")"},
        {TFieldType::Currency, 0, false, false, R"("r8" SUBTYPE="Money")"},
        {TFieldType::Date, 0, false, false, R"("date")"},
        {TFieldType::Time, 0, false, false, R"("time")"},
        {TFieldType::DateTime, 0, false, false, R"("datetime")"},
        {TFieldType::AutoInc, 0, false, false, R"("i4" SUBTYPE="Autoinc")"},
        {TFieldType::Memo, 0, false, false, ""},
        {TFieldType::String, 5, true, false, R"("string" WIDTH="5" required="true")"},
        {TFieldType::Integer, 0, true, true, R"("i4" required="true" readonly="true")"},
        {TFieldType::Blob, 0, false, true, R"( readonly="true")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TFieldDef f;
        f.Name = "F";
        f.Type = c.type;
        f.Size = c.size;
        f.Required = c.required;
        f.ReadOnly = c.readOnly;
        // Only the name, type, size and the two flags are set. WIDTH appears only for String and
        // is taken from Size.
        EXPECT_EQ(XmlFieldType(f), c.text);
    }
}

TEST(XmlPacket, ValuesByType) {
    // 2026-12-24 is day 46380; 18:30:05.250 is 66605.25 seconds into it.
    const double day = 46380;
    const double evening = day + 66605.25 / 86400;
    struct Case {
        TValue value;
        TFieldType type;
        std::string text;
    };
    // A Date drops the time of day. A DateTime at exact midnight is written as its date alone, and
    // any other DateTime adds T, a time with colons and milliseconds run on without a separator,
    // as 05250 for 05.250 s. Day plus 0.5 is noon, 12:00:00000. Floats use a decimal comma. An
    // empty TValue gives empty text, and Memo text is cut to 255.
    const Case cases[] = {
        {TDateTime{day}, TFieldType::Date, "20261224"},
        {TDateTime{evening}, TFieldType::Date, "20261224"},
        {TDateTime{evening}, TFieldType::Time, "183005"},
        {TDateTime{day}, TFieldType::DateTime, "20261224"},
        {TDateTime{evening}, TFieldType::DateTime, "20261224T18:30:05250"},
        {TDateTime{day + 0.5}, TFieldType::DateTime, "20261224T12:00:00000"},
        {true, TFieldType::Boolean, "TRUE"},
        {false, TFieldType::Boolean, "FALSE"},
        {2.5, TFieldType::Float, "2,5"},
        {std::int32_t{-3}, TFieldType::Integer, "-3"},
        {std::string("SM5ABC"), TFieldType::String, "SM5ABC"},
        {TValue{}, TFieldType::String, ""},
        {std::string(300, 'x'), TFieldType::Memo, std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XmlValueText(c.value, c.type), c.text);
    }
    // Characters, not bytes, are counted.
    std::string swedish;
    for (int i = 0; i < 300; ++i)
        swedish += "å";
    // 300 two-byte letters make 600 bytes, yet the result still holds 255 characters, so the cut
    // is made by characters.
    EXPECT_EQ(Utf8Length(XmlValueText(swedish, TFieldType::Memo)), 255u);
}

// Attribute values stay well-formed XML whatever the log holds.
TEST(XmlPacket, AttributeValuesAreEscaped) {
    XmlLog log;
    TMemTable& rows = log.dm.Logg;
    rows.First();
    rows.Edit();
    rows.SetText("MsgRe", "A\"<&>");
    rows.Post();
    const std::string packet = DataPacket(rows);
    // All four markup characters become entities, and the quote must too, because the value sits
    // inside a double-quoted attribute.
    EXPECT_NE(packet.find("MsgRe=\"A&quot;&lt;&amp;&gt;\""), std::string::npos);
}

// An XML parser of another author reads the packet, Swedish letters and markup included.
TEST(XmlPacket, AnXmlParserReadsTheSwedishLetters) {
    XmlLog log;
    TMemTable& rows = log.dm.Logg;
    rows.First();
    rows.Edit();
    rows.SetText("MsgRe", "ÅÄÖ<&");
    rows.Post();
    const fs::path file = TestFolder() / "swedish.xml";
    ASSERT_EQ(WriteDataPacket(file, rows), "");
    // std::system returns nonzero when the shell cannot run xmllint, and the test is then skipped
    // rather than failed.
    if (std::system("xmllint --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint missing: apt install libxml2-utils";
    const fs::path value = TestFolder() / "value.txt";
    // The XPath reads the MsgRe attribute of the first ROW. stderr goes to the same file, so a
    // failed run shows xmllint's message.
    const std::string command = "xmllint --xpath 'string(//ROW[1]/@MsgRe)' '" + file.string() +
                                "' > '" + value.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << FileBytes(value);
    std::string read = FileBytes(value);
    // The one trailing newline that xmllint writes is dropped before the comparison.
    if (!read.empty() && read.back() == '\n')
        read.pop_back();
    EXPECT_EQ(read, "ÅÄÖ<&");
}

TEST(XmlPacket, CommandWritesBesideTheLogWithoutAsking) {
    TDM1 empty;
    XmlLog log;
    // A table that was never created is refused with one error-kind message, the same text that
    // names both the empty and the not-open case.
    EXPECT_EQ(XML1Click(empty.Logg, log.L, log.dialogs), TXmlResult::Refused);
    ASSERT_EQ(log.dialogs.asked.size(), 1u);
    EXPECT_EQ(log.dialogs.asked[0].text, "Loggfilen är tom eller är inte öppen!");
    EXPECT_EQ(log.dialogs.asked[0].kind, DlgKind::Error);

    const fs::path xml = TestFolder() / "SM5XYZ-MT-CW.xml";
    {
        // A stale file is placed where the export goes, to show that it is overwritten without a
        // question.
        std::ofstream old(xml);
        old << "an older export";
    }
    // The cursor is put on row 1, so the last check can show that it ends there after the export.
    log.dm.Logg.MoveTo(1);
    EXPECT_EQ(XML1Click(log.dm.Logg, log.L, log.dialogs), TXmlResult::Saved);

    // No file prompt is shown, since the name comes from the log file name with .xml.
    EXPECT_TRUE(log.dialogs.fileTitles.empty());
    EXPECT_EQ(FileBytes(xml), FileBytes(Fixtures / "log.xml"));
    ASSERT_EQ(log.dialogs.asked.size(), 2u);
    EXPECT_EQ(log.dialogs.asked[1].text, "XML Export komplett!");
    EXPECT_EQ(log.dialogs.asked[1].kind, DlgKind::Information);
    EXPECT_EQ(log.dm.Logg.RecNo(), 1);
}

} // namespace
} // namespace tarvo::test
