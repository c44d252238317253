#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include "logstore/DateNumber.h"
#include "logstore/LogDump.h"
#include "logstore/LogFile.h"
#include "logstore/TDM1.h"
#include "logstore/TaggedStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace tarvo::test {
namespace {

using namespace std::string_literals;

const std::filesystem::path Fixtures = TARVO_FIXTURES_DIR "/logstore";

// The two QSOs the fixtures hold, as the program logs them.
void AddFixtureRows(TDataSet& log) {
    const char* rows[2][22] = {
        {"2026-12-24", "1830",   "SM5ABC", "599", "JO99BM", "001",    "599", "80",
         "",           "JO89WK", "2",      "1",   "JO89",   "80JO89", "CW",  "3510000",
         "123.45",     "270",    "284",    "*",   "1",      "TR"},
        {"2026-12-24", "1832",   "OH2/SM7ÅÖ", "59", "JO99BM", "002", "57", "40",
         "123",        "KP20LE", "3",         "0",  "KP20",   "",    "PH", "7050000",
         "401.5",      "45",     "999",       "Ä",  "1",      "AUR"}};
    for (const auto& row : rows) {
        ASSERT_TRUE(log.Append());
        for (int f = 0; f < 22; ++f)
            ASSERT_TRUE(log.SetText(f, row[f])) << f;
        ASSERT_TRUE(log.Post());
    }
}

struct LogFileTest : ::testing::Test {
    LogFileTest() { dm.CreateLogTable(); }
    std::filesystem::path Temp(const char* name) {
        const auto dir = TestFolder();
        std::filesystem::create_directories(dir);
        return dir / name;
    }
    TDM1 dm;
};

TEST_F(LogFileTest, WritesTheEmptyLogAndTheQsosByteForByte) {
    EXPECT_EQ(LogFileBytes(dm.Logg), FileBytes(Fixtures / "empty-v251.bin"));
    AddFixtureRows(dm.Logg);
    const std::string bytes = LogFileBytes(dm.Logg);
    EXPECT_EQ(bytes, FileBytes(Fixtures / "log-v251.bin"));
    EXPECT_EQ(bytes.substr(4, 3), "\x03\xFB\x00"s); // version 251
    // DxNr 999 of the second QSO, just before NDx "Ä" and TxNr 1.
    EXPECT_NE(bytes.find(std::string("\x08\x03\xE7\x03\x08\x06\x01\xC4\x08\x02\x01", 11)),
              std::string::npos);
}

TEST_F(LogFileTest, AnEmptyFieldIsWrittenAsANullFlagAlone) {
    AddFixtureRows(dm.Logg);
    const std::string bytes = LogFileBytes(dm.Logg);
    // Band "80", then NumRe: null flag true and no value, then MsgRe "JO89WK".
    EXPECT_NE(bytes.find("\x08\x06\x02"
                         "80\x09\x08\x06\x06JO89WK"s),
              std::string::npos);
    EXPECT_TRUE(IsNull(dm.Logg.RowAt(0)->Values[8]));
}

TEST_F(LogFileTest, ReadsEveryVersionOfTheFormat) {
    TDM1 written;
    written.CreateLogTable();
    AddFixtureRows(written.Logg);
    const std::string expected = DumpLog(written.Logg);
    const struct {
        const char* file;
        TChangeState state;
        std::size_t indexes;
    } cases[] = {{"log-v251.bin", TChangeState::Inserted, 4},
                 {"log-v251-tags.bin", TChangeState::Inserted, 4},
                 {"log-v250.bin", TChangeState::Inserted, 4},
                 {"log-v249.bin", TChangeState::Inserted, 4},
                 {"log-v248.bin", TChangeState::Inserted, 4},
                 {"log-v230.bin", TChangeState::Inserted, 4},
                 {"log-v229.bin", TChangeState::Unchanged, 4},
                 {"log-v229-noheader.bin", TChangeState::Unchanged, 4},
                 {"log-v200.bin", TChangeState::Unchanged, 4},
                 {"log-v199.bin", TChangeState::Unchanged, 0},
                 {"log-v100.bin", TChangeState::Unchanged, 0}};
    for (const auto& c : cases) {
        TMemTable log;
        log.Open();
        ASSERT_EQ(ReadLogFile(log, Fixtures / c.file), "") << c.file;
        EXPECT_EQ(DumpLog(log), expected) << c.file;
        EXPECT_EQ(log.FieldDefs(), written.Logg.FieldDefs()) << c.file;
        EXPECT_EQ(log.IndexDefs().size(), c.indexes) << c.file;
        ASSERT_EQ(log.RecordCount(), 2) << c.file;
        EXPECT_EQ(log.RowAt(1)->State, c.state) << c.file;
    }
}

TEST_F(LogFileTest, RoundTripsEveryFieldTypeAndExtremeValues) {
    std::vector<TFieldDef> fields;
    const std::pair<const char*, TFieldType> types[] = {
        {"S", TFieldType::String},    {"W", TFieldType::WideString}, {"I", TFieldType::Integer},
        {"SI", TFieldType::SmallInt}, {"B", TFieldType::Boolean},    {"F", TFieldType::Float},
        {"C", TFieldType::Currency},  {"D", TFieldType::Date},       {"T", TFieldType::Time},
        {"DT", TFieldType::DateTime}, {"L", TFieldType::LargeInt},   {"A", TFieldType::AutoInc}};
    for (const auto& [name, type] : types) {
        TFieldDef f;
        f.Name = name;
        f.Type = type;
        f.Size = IsStringType(type) ? 400 : 0;
        f.DisplayLabel = std::string("Etikett ") + name;
        f.EditMask = "!>aa";
        f.DisplayWidth = 77;
        f.Required = true;
        f.DefaultExpression = "'TR'";
        fields.push_back(f);
    }
    TIndexDef ix;
    ix.Name = "ixS";
    ix.Fields = "S;I";
    ix.DisplayName = "S och I";
    ix.Descending = ix.Unique = true;
    TMemTable log;
    log.CreateTable(fields, {ix});
    log.Open();
    const std::string longText(300, 'x');
    const std::vector<std::vector<TValue>> rows = {
        {longText + "åäö€", std::string("Ωμέγα 📻"), std::numeric_limits<std::int32_t>::min(),
         std::int32_t{-32768}, true, std::numeric_limits<double>::max(), 922337203685477.5807,
         TDateTime{46380}, TDateTime{0.75}, TDateTime{-693593.5}, 1e18, std::int32_t{127}},
        {std::string("Ö"), std::string("x"), std::numeric_limits<std::int32_t>::max(),
         std::int32_t{32767}, false, -std::numeric_limits<double>::denorm_min(), -0.0001,
         TDateTime{2958465}, TDateTime{0}, TDateTime{46380.999988}, -1.0, std::int32_t{128}},
        std::vector<TValue>(fields.size()),
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(log.Append());
        for (std::size_t f = 0; f < row.size(); ++f)
            log.SetValue(static_cast<int>(f), row[f]);
        ASSERT_TRUE(log.Post());
    }
    const auto path = Temp("every-type.bin");
    ASSERT_EQ(WriteLogFile(log, path), "");
    TMemTable back;
    ASSERT_EQ(ReadLogFile(back, path), "");
    EXPECT_EQ(back.FieldDefs(), log.FieldDefs());
    EXPECT_EQ(back.IndexDefs(), log.IndexDefs());
    const auto order = back.RowsInOrder(); // the table has no index selected
    ASSERT_EQ(order.size(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(order[r]->Values, rows[r]) << r;
    EXPECT_EQ(FileBytes(path), LogFileBytes(back));
}

TEST_F(LogFileTest, ReportsProgressEveryHundredRows) {
    for (int i = 0; i < 250; ++i) {
        ASSERT_TRUE(dm.Logg.Append());
        dm.Logg.SetText("Call", "SM5A" + std::to_string(i));
        ASSERT_TRUE(dm.Logg.Post());
    }
    std::vector<int> told;
    ASSERT_EQ(WriteLogFile(dm.Logg, Temp("progress.bin"), [&](int p) { told.push_back(p); }), "");
    EXPECT_EQ(told, (std::vector<int>{40, 80}));
}

// A big log is written in two halves at once; its bytes are those of one writer (the
// one that reports progress), at the odd row count that splits it unevenly too.
TEST_F(LogFileTest, ABigLogWrittenInHalvesHasTheBytesOfOneWriter) {
    for (int i = 0; i < 2501; ++i) {
        ASSERT_TRUE(dm.Logg.Append());
        dm.Logg.SetText("Call", (i % 3 == 0 ? "SM5Å" : "OH2B") + std::to_string(i));
        dm.Logg.SetText("MsgRe", i % 7 == 0 ? "" : "JO89WK");
        ASSERT_TRUE(dm.Logg.Post());
    }
    const std::string halves = LogFileBytes(dm.Logg);
    const auto path = Temp("one-writer.bin");
    ASSERT_EQ(WriteLogFile(dm.Logg, path, [](int) {}), "");
    EXPECT_EQ(halves, FileBytes(path));
    TMemTable back;
    ASSERT_EQ(ReadLogFile(back, path), "");
    ASSERT_EQ(back.RecordCount(), 2501);
    EXPECT_EQ(back.RowsInOrder().back()->Values, dm.Logg.RowsInOrder().back()->Values);
}

TEST_F(LogFileTest, ABadFileLeavesTheTableAsItWas) {
    AddFixtureRows(dm.Logg);
    const std::string before = LogFileBytes(dm.Logg);
    const std::string good = FileBytes(Fixtures / "log-v251.bin");
    std::string unknownType = good;
    const auto typeName = unknownType.find("\x06\x04"
                                           "Date"s,
                                           8 + 6); // past the field's name "Date"
    unknownType.replace(typeName, 6, "\x06\x04Memo"s);
    std::string hugeString = good;
    hugeString.replace(hugeString.find("\x06\x06SM5ABC"), 2,
                       std::string("\x0C\xFF\xFF\xFF\x7F", 5));
    std::string hugeWide = good;
    hugeWide.replace(hugeWide.find("\x06\x06SM5ABC"), 2, std::string("\x12\xFF\xFF\xFF\xFF", 5));
    std::string badState = good;
    badState.replace(badState.find(std::string("\x01\x02\x02\x08", 4)), 4,
                     std::string("\x01\x02\x07\x08", 4));
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        {"", "ingen loggfil"},
        {"TPF0", "avkortad"},
        {"TPF1" + good.substr(4), "ingen loggfil"},
        {good.substr(0, good.size() - 1), "avkortad"},
        {good.substr(0, good.size() / 2), "avkortad"},
        {unknownType, "Unknown field type (Memo)"},
        {hugeString, "avkortad"},
        {hugeWide, "avkortad"},
        {badState, "skadad"},
        {std::string("TPF0\x01\x00\x01\x01\x00", 9), "skadad"}, // no fields, row without end
    };
    for (const auto& c : cases) {
        const std::string error = ReadLogBytes(dm.Logg, c.bytes);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(LogFileBytes(dm.Logg), before);
    }
}

TEST_F(LogFileTest, NamesTheFileThatCannotBeRead) {
    EXPECT_NE(ReadLogFile(dm.Logg, Temp("missing.bin")).find("missing.bin"), std::string::npos);
    std::ofstream(Temp("text.bin")) << "Tarvo";
    EXPECT_NE(ReadLogFile(dm.Logg, Temp("text.bin")).find("ingen loggfil"), std::string::npos);
    EXPECT_NE(WriteLogFile(dm.Logg, Temp("no-such-folder") / "x.bin").find("Kan inte skapa"),
              std::string::npos);
}

TEST_F(LogFileTest, OpeningOrClosingALogFromEveryEditStateLeavesNoEditBehind) {
    const std::string file = FileBytes(Fixtures / "log-v251.bin");
    enum class From { Browse, Edit, Insert };
    const struct {
        const char* name;
        std::function<void(TDM1&)> change;
        TDataSetState state;
        int rows;
        int dupes;
        const char* call;
    } switches[] = {
        {"create", [](TDM1& d) { d.CreateLogTable(); }, TDataSetState::Browse, 0, 0, ""},
        {"read", [&file](TDM1& d) { ASSERT_EQ(ReadLogBytes(d.Logg, file), ""); },
         TDataSetState::Browse, 2, 1, "SM5ABC"},
        {"close", [](TDM1& d) { d.Logg.Close(); }, TDataSetState::Inactive, 0, 0, ""},
    };
    for (const From from : {From::Browse, From::Edit, From::Insert}) {
        for (const auto& to : switches) {
            TDM1 d;
            d.CreateLogTable();
            AddFixtureRows(d.Logg);
            d.DU.SetFilter({{"Call", "SM5ABC"}});
            ASSERT_EQ(d.DU.RecordCount(), 1);
            if (from == From::Edit) {
                d.Logg.MoveTo(0);
                d.Logg.Edit();
                d.Logg.SetText("Call", "SM5ZZZ");
            } else if (from == From::Insert) {
                d.Logg.Append();
                d.Logg.SetText("Call", "SM5ABC");
            }
            to.change(d);
            EXPECT_EQ(d.Logg.State(), to.state) << to.name << int(from);
            EXPECT_EQ(d.Logg.RecordCount(), to.rows) << to.name << int(from);
            EXPECT_EQ(d.DU.RecordCount(), to.dupes) << to.name << int(from);
            EXPECT_EQ(d.Logg.Text("Call"), to.call) << to.name << int(from);
        }
    }
}

TEST(TaggedWriter, WritesIntegersInTheSmallestTag) {
    const struct {
        std::int32_t value;
        std::string bytes;
    } cases[] = {{5, "\x02\x05"s},
                 {-128, "\x02\x80"s},
                 {127, "\x02\x7F"s},
                 {128, "\x03\x80\x00"s},
                 {-32768, "\x03\x00\x80"s},
                 {32767, "\x03\xFF\x7F"s},
                 {32768, "\x04\x00\x80\x00\x00"s},
                 {-2147483647 - 1, "\x04\x00\x00\x00\x80"s}};
    for (const auto& c : cases) {
        std::string out;
        TTaggedWriter w([&out](std::string_view b) {
            out += b;
            return true;
        });
        w.Integer(c.value);
        ASSERT_TRUE(w.Flush());
        EXPECT_EQ(out, c.bytes) << c.value;
        TTaggedReader r(out);
        EXPECT_EQ(r.Integer(), c.value);
    }
}

TEST(DateNumber, ConvertsDatesAndDayNumbers) {
    EXPECT_EQ(DateNumberText(0), "1899-12-30");
    EXPECT_EQ(DateNumberText(46380.75), "2026-12-24");
    EXPECT_EQ(DateNumberText(-1), "1899-12-29");
    EXPECT_EQ(ParseDateText("2026-12-24"), 46380.0);
    EXPECT_EQ(ParseDateText("2024-2-29"), 45351.0);
    for (const char* bad : {"2023-02-29", "2026-13-01", "26-12-24", "2026/12/24", "", "idag"})
        EXPECT_FALSE(IsDate(bad)) << bad;
}

} // namespace
} // namespace tarvo::test
