/*
 * Checks TDbfTable, a reader and writer of dBase tables with an optional .dbt memo file, against
 * fixture files and byte layouts spelled out here. Open on a path gives a table that can be
 * changed, while FromBytes on bytes already read refuses every change. Writing tests run Create,
 * then Open, then Append, AppendAll, Update or SetDeleted, and compare raw file bytes with the
 * header date stamp masked by WithoutDate. Several tests check that a refused change leaves both
 * files byte for byte as they were. RefusesDamagedFiles edits a good fixture one field at a time
 * to reach each error message.
 */
#include "dbase/DbfTable.h"

#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

// TARVO_FIXTURES_DIR must be defined by the build; WritesTheBytesThatPythonReads also copies into
// this folder when TARVO_WRITE_DBF_FIXTURE is set.
const fs::path Fixtures = fs::path(TARVO_FIXTURES_DIR) / "dbase";

// The long memo of members.dbt: twenty lines, more than one 512-byte block.
std::string LongMemo() {
    // Lines are numbered 01 to 20 with CR LF between them and none after the last, so the text
    // must match the stored memo exactly.
    std::string text;
    for (int n = 1; n <= 20; ++n) {
        if (n > 1)
            text += "\r\n";
        text += "Rad " + std::string(n < 10 ? "0" : "") + std::to_string(n) +
                ": Åsa, Öberg och Émile i Ärla ÅÄÖ åäö é";
    }
    return text;
}

using Rows = std::vector<std::vector<std::string>>;

// members.dbf as make_fixtures.py writes it with python3-dbf.
const Rows MemberRows = {
    {"Åsa Öberg", "12.50", "20240301", "T", "Hej då, café!"},
    {"Bo Ärlig", "-3.25", "", "F", ""},
    {"Émile Äng", "0.00", "19991231", "", LongMemo()},
    {"Örjan Åkesson-Lind", "1234.56", "20000229", "F", "ö"},
    {"ÅÄÖ åäö é", "7.00", "", "T", ""},
};

// Binary mode and truncation, so the file holds exactly these bytes with no line-ending
// translation.
void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// The .dbt is copied only when memo is true, so a test can get a table whose memo file is missing.
// Existing copies are overwritten, so reruns start from the fixture; the .dbf path is returned.
fs::path CopyFixture(const fs::path& folder, const char* table, bool memo) {
    fs::create_directories(folder);
    const fs::path dbf = folder / (std::string(table) + ".dbf");
    fs::copy_file(Fixtures / dbf.filename(), dbf, fs::copy_options::overwrite_existing);
    if (memo)
        fs::copy_file(Fixtures / (std::string(table) + ".dbt"),
                      folder / (std::string(table) + ".dbt"), fs::copy_options::overwrite_existing);
    return dbf;
}

// Stops at a count mismatch, then compares every record as text and names the failing one.
void ExpectRows(const TDbfTable& t, const Rows& rows) {
    ASSERT_EQ(t.RecordCount(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(t.Record(r), rows[r]) << "record " << r;
}

TEST(DbfTable, ReadsTheLevel4TableWithMemoThatPythonWrote) {
    const TDbfTable t = TDbfTable::Open(Fixtures / "members.dbf");
    const struct {
        const char* name;
        TDbfFieldType type;
        int size, decimals;
    } fields[] = {{"NAME", TDbfFieldType::Character, 20, 0},
                  {"POINTS", TDbfFieldType::Numeric, 8, 2},
                  {"JOINED", TDbfFieldType::Date, 8, 0},
                  {"ACTIVE", TDbfFieldType::Logical, 1, 0},
                  {"NOTE", TDbfFieldType::Memo, 10, 0}};
    ASSERT_EQ(t.Fields().size(), std::size(fields));
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(t.Fields()[i].Name, fields[i].name);
        EXPECT_EQ(t.Fields()[i].Type, fields[i].type) << fields[i].name;
        EXPECT_EQ(t.Fields()[i].Size, fields[i].size) << fields[i].name;
        EXPECT_EQ(t.Fields()[i].Decimals, fields[i].decimals) << fields[i].name;
    }
    // FieldIndex ignores case but needs the whole name; 'nam' is not a prefix match and gives -1.
    EXPECT_EQ(t.FieldIndex("note"), 4);
    EXPECT_EQ(t.FieldIndex("Points"), 1);
    EXPECT_EQ(t.FieldIndex("nam"), -1);
    ExpectRows(t, MemberRows);
    // Only record 1 carries the deletion mark; its values still read normally in ExpectRows above.
    const bool deleted[] = {false, true, false, false, false};
    for (std::size_t r = 0; r < std::size(deleted); ++r)
        EXPECT_EQ(t.IsDeleted(r), deleted[r]) << r;

    // The same checks on bytes already read.
    const TDbfTable b = TDbfTable::FromBytes(FileBytes(Fixtures / "members.dbf"),
                                             FileBytes(Fixtures / "members.dbt"));
    ExpectRows(b, MemberRows);
    EXPECT_TRUE(b.IsDeleted(1));
}

TEST(DbfTable, ReadsTheTableWithoutMemo) {
    const TDbfTable t = TDbfTable::Open(Fixtures / "calls.dbf");
    ASSERT_EQ(t.Fields().size(), 5u);
    EXPECT_EQ(t.Fields()[1].Type, TDbfFieldType::Numeric);
    EXPECT_EQ(t.Fields()[2].Size, 12);
    // Numbers come back as stored, with no decimals added to a size with none, and a blank date
    // reads as empty.
    ExpectRows(t, {{"SM5ABC", "1", "Växjö", "20230610", "T"}, {"OH2ÅÄ", "42", "Åbo", "", "F"}});
    EXPECT_FALSE(t.IsDeleted(0));
    EXPECT_FALSE(t.IsDeleted(1));
}

// Not all of these reach the file as asked: SINCE asks for size 3 with 4 decimals, ACTIVE and NOTE
// for size 0, and e-mail is lower case with a hyphen; Create accepts them all.
const std::vector<TDbfField> WrittenFields = {
    {"CALL", TDbfFieldType::Character, 10, 0},   {"NAME", TDbfFieldType::Character, 20, 0},
    {"e-mail", TDbfFieldType::Character, 30, 0}, {"POINTS", TDbfFieldType::Numeric, 8, 2},
    {"QSOS", TDbfFieldType::Numeric, 5, 0},      {"SINCE", TDbfFieldType::Date, 3, 4},
    {"ACTIVE", TDbfFieldType::Logical, 0, 0},    {"NOTE", TDbfFieldType::Memo, 0, 0},
};

// What our writer puts into written.dbf, and what check_written.py expects from it.
const Rows WrittenInput = {
    {"SM5ABC", "Åsa Öberg", "asa@example.se", "12.5", "17", "20240301", "T", "Hej då, café!"},
    {"SM6XYZ", "Bo Ärlig", "", "-3.25", "", "", "n", ""},
    {"OH2ABCDEFGHIJ", "Émile Äng", "émile@example.fi", "0", "0", "19991231", "", LongMemo()},
    {"SM7ÅÄÖ", "Örjan Åkesson-Lind, Växjö", "", "1234.56", "-12", "20000229", "y", "ö"},
};
// Reading back pads numbers to their decimals (12.5 to 12.50, 0 to 0.00), turns n and y into F and
// T, and cuts text at its field size: OH2ABCDEFGHIJ keeps 10 characters, and the last NAME keeps
// 20, whose trailing space is dropped on reading.
const Rows WrittenRows = {
    {"SM5ABC", "Åsa Öberg", "asa@example.se", "12.50", "17", "20240301", "T", "Hej då, café!"},
    {"SM6XYZ", "Bo Ärlig", "", "-3.25", "", "", "F", ""},
    {"OH2ABCDEFG", "Émile Äng", "émile@example.fi", "0.00", "0", "19991231", "", LongMemo()},
    {"SM7ÅÄÖ", "Örjan Åkesson-Lind,", "", "1234.56", "-12", "20000229", "T", "ö"},
};

// Creates written.dbf and its .dbt, appends WrittenInput in order and marks record 1 deleted.
fs::path WriteTable(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path file = folder / "written.dbf";
    TDbfTable::Create(file, WrittenFields);
    TDbfTable t = TDbfTable::Open(file);
    for (const auto& row : WrittenInput)
        t.Append(row);
    t.SetDeleted(1, true);
    return file;
}

// Zeroes header bytes 1 to 3, the date stamp (byte 1 years since 1900, byte 2 the month, as
// checked below), so files written on different days compare equal; shorter input is returned
// unchanged.
std::string WithoutDate(std::string bytes) {
    if (bytes.size() >= 4)
        bytes.replace(1, 3, "\0\0\0", 3);
    return bytes;
}

TEST(DbfTable, WritesTheBytesThatPythonReads) {
    const fs::path file = WriteTable(TestFolder());
    const fs::path memo = fs::path(file).replace_extension(".dbt");
    // TARVO_WRITE_DBF_FIXTURE=1 refreshes the committed fixture for check_written.py.
    if (std::getenv("TARVO_WRITE_DBF_FIXTURE")) {
        fs::copy_file(file, Fixtures / "written.dbf", fs::copy_options::overwrite_existing);
        fs::copy_file(memo, Fixtures / "written.dbt", fs::copy_options::overwrite_existing);
    }
    const std::string dbf = FileBytes(file);
    // Guards the dbf[1] and dbf[2] reads below.
    ASSERT_GE(dbf.size(), 4u);
    EXPECT_EQ(WithoutDate(dbf), WithoutDate(FileBytes(Fixtures / "written.dbf")));
    EXPECT_EQ(FileBytes(memo), FileBytes(Fixtures / "written.dbt"));
    // The header carries today's date.
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // tm_year already counts from 1900, so 2024 is stored as 124 and fits one byte.
    EXPECT_EQ(static_cast<unsigned char>(dbf[1]), today.tm_year);
    EXPECT_EQ(static_cast<unsigned char>(dbf[2]), today.tm_mon + 1);

    const TDbfTable t = TDbfTable::Open(file);
    ExpectRows(t, WrittenRows);
    EXPECT_TRUE(t.IsDeleted(1));
    // Lookup ignores case for the hyphenated name as well.
    EXPECT_EQ(t.FieldIndex("E-MAIL"), 2);
    EXPECT_EQ(t.Fields()[5].Size, 8); // dates are 8 whatever was asked
    EXPECT_EQ(t.Fields()[5].Decimals, 0);
}

TEST(DbfTable, CreatesEmptyFiles) {
    const fs::path folder = TestFolder();
    fs::create_directories(folder);
    TDbfTable::Create(folder / "plain.dbf", {{"CALL", TDbfFieldType::Character, 10, 0}});
    const std::string plain = FileBytes(folder / "plain.dbf");
    // A 32-byte header, one 32-byte field descriptor, the 0x0D terminator and the 0x1A end marker
    // make 66 bytes and no records.
    ASSERT_EQ(plain.size(), 32u + 32 + 1 + 1);
    // The memo table below gets a different first byte, so byte 0 depends on whether a memo field
    // exists.
    EXPECT_EQ(plain[0], '\x03');
    // Bytes 4 to 11: a record count of 0, then little-endian header size 65 (32 + 32 + 1) and
    // record size 11 (the deletion-flag byte plus the 10-byte CALL field).
    EXPECT_EQ(plain.substr(4, 8), std::string("\0\0\0\0\x41\0\x0B\0", 8));
    EXPECT_EQ(plain[29], '\x03'); // Windows ANSI
    // The descriptor starts with the name zero-padded to 11 bytes, then the type letter; its size
    // byte sits 16 bytes in, at 48.
    EXPECT_EQ(plain.substr(32, 12), std::string("CALL\0\0\0\0\0\0\0C", 12));
    EXPECT_EQ(plain[48], '\x0A');
    EXPECT_EQ(plain.substr(64), "\x0D\x1A");
    EXPECT_FALSE(fs::exists(folder / "plain.dbt"));
    EXPECT_EQ(TDbfTable::Open(folder / "plain.dbf").RecordCount(), 0u);

    // Create accepts a memo size of 4 here, although reading a file whose NOTE descriptor says 4
    // is refused in RefusesDamagedFiles.
    TDbfTable::Create(folder / "memo.dbf", {{"NOTE", TDbfFieldType::Memo, 4, 0}});
    EXPECT_EQ(FileBytes(folder / "memo.dbf")[0], '\x8B');
    // An empty memo file is one 512-byte block whose first little-endian word, the next free
    // block, is 1; UpdatesAMemoInNewBlocks sees the same word grow to 8 and 10.
    std::string header(512, '\0');
    header[0] = 1;
    header[21] = 2; // 512-byte blocks
    EXPECT_EQ(FileBytes(folder / "memo.dbt"), header);
}

TEST(DbfTable, RefusesBadFieldDefinitions) {
    // Each case breaks one rule: no fields, an empty, 11-character or spaced name, a name repeated
    // in another case, character size 0 or 255, numeric size 21, 3 decimals in 4 numeric bytes,
    // and an unknown type letter.
    const std::vector<std::vector<TDbfField>> cases = {
        {},
        {{"", TDbfFieldType::Character, 5, 0}},
        {{"ELEVENCHARS", TDbfFieldType::Character, 5, 0}},
        {{"TWO WORDS", TDbfFieldType::Character, 5, 0}},
        {{"CALL", TDbfFieldType::Character, 5, 0}, {"call", TDbfFieldType::Numeric, 5, 0}},
        {{"CALL", TDbfFieldType::Character, 0, 0}},
        {{"CALL", TDbfFieldType::Character, 255, 0}},
        {{"NR", TDbfFieldType::Numeric, 21, 0}},
        {{"NR", TDbfFieldType::Numeric, 4, 3}},
        {{"X", static_cast<TDbfFieldType>('B'), 8, 0}},
    };
    const fs::path folder = TestFolder();
    fs::create_directories(folder);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_THROW(TDbfTable::Create(folder / "bad.dbf", cases[i]), TDbfError) << i;
        // A refused definition must leave no file; since every case uses bad.dbf, this also shows
        // that no earlier case left one.
        EXPECT_FALSE(fs::exists(folder / "bad.dbf")) << i;
    }
}

// Byte offsets in members.dbf: five fields, so the header is 32 + 5 * 32 + 1 = 193 bytes,
// and records of 48 bytes. NOTE of record 1 is at 193 + 38; its memo at block 1 of the .dbt.
constexpr std::size_t MembersHeader = 193;
// 1 deletion byte + 20 + 8 + 8 + 1 + 10 = 48.
constexpr std::size_t MembersRecord = 48;
// 1 + 20 + 8 + 8 + 1: the flag byte and the four fields before NOTE.
constexpr std::size_t NoteOffset = 38;

// Overwrites bytes in place without changing the string's length.
void Put(std::string& b, std::size_t at, std::string_view bytes) {
    b.replace(at, bytes.size(), bytes);
}

TEST(DbfTable, RefusesDamagedFiles) {
    const std::string dbf = FileBytes(Fixtures / "members.dbf");
    const std::string dbt = FileBytes(Fixtures / "members.dbt");
    // 193 + 5 * 48 + 1 end marker = 434 bytes; every offset in the cases below relies on this
    // layout.
    ASSERT_EQ(dbf.size(), MembersHeader + 5 * MembersRecord + 1);
    const std::size_t note1 = MembersHeader + NoteOffset;
    // Header values in the cases: size 0x60 is 96 against the real 193, 0x7FFF lies far past the
    // file, and record sizes 0x31 and 0x2F are 49 and 47 against 48. Offset 32 + 32 + 11 is the
    // type byte of the second field, and 32 + 4 * 32 + 16 the size byte of NOTE. Cutting 2 bytes
    // drops the end marker and one byte of the last record, leaving 4 whole records.
    const struct {
        const char* what;
        // Memo values in the cases: block 6 is one past the six blocks of members.dbt, and ten
        // nines fill the whole pointer. A length of 0x0201 = 513 at block 5 runs one byte past 6 *
        // 512. A length of 7 is shorter than the 8-byte entry header, which counts in the length
        // (620 = 612 + 8 in UpdatesAMemoInNewBlocks).
        std::function<void(std::string&, std::string&)> damage;
        const char* message;
    } cases[] = {
        {"header cut", [](std::string& d, std::string&) { d.resize(31); }, "shorter than 32"},
        {"empty", [](std::string& d, std::string&) { d.clear(); }, "shorter than 32"},
        {"dBase III memo", [](std::string& d, std::string&) { d[0] = '\x83'; }, "version"},
        {"header size too small",
         [](std::string& d, std::string&) { Put(d, 8, std::string("\x60\0", 2)); }, "header size"},
        {"header size beyond the file",
         [](std::string& d, std::string&) { Put(d, 8, std::string("\xFF\x7F", 2)); },
         "header size"},
        {"record size too large",
         [](std::string& d, std::string&) { Put(d, 10, std::string("\x31\0", 2)); }, "record size"},
        {"record size too small",
         [](std::string& d, std::string&) { Put(d, 10, std::string("\x2F\0", 2)); }, "record size"},
        {"no terminator", [](std::string& d, std::string&) { d[MembersHeader - 1] = ' '; }, "0x0D"},
        {"unknown field type", [](std::string& d, std::string&) { d[32 + 32 + 11] = 'X'; },
         "unknown field type 'X'"},
        {"memo field of 4 bytes", [](std::string& d, std::string&) { d[32 + 4 * 32 + 16] = 4; },
         "NOTE"},
        {"count beyond the file",
         [](std::string& d, std::string&) { Put(d, 4, std::string("\x06\0\0\0", 4)); },
         "counts 6 records"},
        {"huge count",
         [](std::string& d, std::string&) { Put(d, 4, std::string("\xFF\xFF\xFF\xFF", 4)); },
         "records"},
        {"last record cut", [](std::string& d, std::string&) { d.resize(d.size() - 2); },
         "counts 5 records but the file holds 4"},
        {"memo block outside", [&](std::string& d, std::string&) { Put(d, note1, "         6"); },
         "outside"},
        {"memo block far outside",
         [&](std::string& d, std::string&) { Put(d, note1, "9999999999"); }, "outside"},
        {"memo block number not a number",
         [&](std::string& d, std::string&) { Put(d, note1, "       1x1"); }, "memo block number"},
        {"memo without signature", [](std::string&, std::string& m) { m[512] = '\0'; },
         "signature"},
        {"memo length beyond the file",
         [](std::string&, std::string& m) { Put(m, 5 * 512 + 4, std::string("\x01\x02\0\0", 4)); },
         "beyond"},
        {"memo length below its header",
         [](std::string&, std::string& m) { Put(m, 512 + 4, std::string("\x07\0\0\0", 4)); },
         "length 7"},
        {"memo file cut in its last entry", [](std::string&, std::string& m) { m.resize(4 * 512); },
         "beyond"},
        {"memo header cut", [](std::string&, std::string& m) { m.resize(100); }, "memo header"},
        {"no memo file", [](std::string&, std::string& m) { m.clear(); }, "outside"},
    };
    const fs::path folder = TestFolder();
    fs::create_directories(folder);
    for (const auto& c : cases) {
        // Fresh copies each round, so one case's damage never carries into the next.
        std::string d = dbf, m = dbt;
        c.damage(d, m);
        try {
            TDbfTable::FromBytes(d, m);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TDbfError& e) {
            // Only a fragment is matched, so a message may carry more detail.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
        }
        // The same from files, whose names the message gives.
        WriteBytes(folder / "members.dbf", d);
        WriteBytes(folder / "members.dbt", m);
        try {
            TDbfTable::Open(folder / "members.dbf");
            ADD_FAILURE() << c.what << ": accepted from a file";
        } catch (const TDbfError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("members.db", 0), 0u)
                << c.what << ": " << e.what();
        }
    }
}

TEST(DbfTable, SaysWhichFileCannotBeRead) {
    const fs::path folder = TestFolder();
    const fs::path dbf = CopyFixture(folder, "members", false); // its memo file is missing
    const auto message = [](const fs::path& p) {
        try {
            TDbfTable::Open(p);
        } catch (const TDbfError& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    // The missing .dbt is named, not the .dbf that was opened, and the system's error text follows
    // the path.
    EXPECT_EQ(message(dbf), "Kan inte öppna " + (folder / "members.dbt").string() +
                                ": No such file or directory");
    EXPECT_EQ(message(folder / "none.dbf"),
              "Kan inte öppna " + (folder / "none.dbf").string() + ": No such file or directory");
    // A folder with a table's name gets its own message instead of an open failure.
    fs::create_directories(folder / "dir.dbf");
    EXPECT_EQ(message(folder / "dir.dbf"),
              (folder / "dir.dbf").string() + " är en mapp, inte en fil");
}

TEST(DbfTable, StoresValuesInTheirFields) {
    const fs::path folder = TestFolder();
    fs::create_directories(folder);
    const fs::path file = folder / "t.dbf";
    // Records here are 1 + 5 + 7 + 4 + 8 + 1 = 26 bytes after a header of 32 + 5 * 32 + 1 = 193,
    // which gives the offset used in the loop.
    TDbfTable::Create(file, {{"C", TDbfFieldType::Character, 5, 0},
                             {"N", TDbfFieldType::Numeric, 7, 2},
                             {"I", TDbfFieldType::Numeric, 4, 0},
                             {"D", TDbfFieldType::Date, 8, 0},
                             {"L", TDbfFieldType::Logical, 1, 0}});
    TDbfTable t = TDbfTable::Open(file);
    // Traces: text is stored in single bytes and cut to 5, so ÅÄÖåäöé keeps ÅÄÖåä, and Ω becomes
    // '?'. Numbers are right-aligned with the field's decimals (1.5 as '   1.50'); '  7 ' is
    // trimmed and '3.' is taken as 3. A blank or space-only date is 8 spaces. t and Y become T, N
    // and f become F, and '?' or a missing value is stored as '?'. An empty list fills every field
    // blank.
    const struct {
        std::vector<std::string> values;
        const char* record; // as stored, after the deletion flag
    } cases[] = {
        {{"ÅÄÖåäöé", "1.5", "12", "20261224", "t"}, "\xC5\xC4\xD6\xE5\xE4   1.50  1220261224T"},
        {{"ab", "-0.25", "-999", "", "N"}, "ab     -0.25-999        F"},
        {{"a b  ", ".5", "0", " ", "?"}, "a b     0.50   0        ?"},
        {{"Ω", "1234.5", "9999", "20000229", "Y"},
         "?    1234.509999"
         "20000229T"},
        {{"", "  7 ", "3.", "", "f"}, "        7.00   3        F"},
        {{}, "                        ?"},
    };
    for (const auto& c : cases) {
        const std::size_t r = t.Append(c.values);
        const std::string bytes = FileBytes(file);
        // Reading the file after each Append shows each record is on disk as soon as Append
        // returns.
        EXPECT_EQ(bytes.substr(32 + 5 * 32 + 1 + r * 26, 26), std::string(" ") + c.record)
            << c.values.size();
    }
    EXPECT_EQ(t.Record(0), (std::vector<std::string>{"ÅÄÖåä", "1.50", "12", "20261224", "T"}));
    // Trailing spaces of 'a b  ' are padding on reading, and a stored '?' logical reads back
    // empty.
    EXPECT_EQ(t.Record(2), (std::vector<std::string>{"a b", "0.50", "0", "", ""}));
    // A character '?' stays '?', unlike the logical one.
    EXPECT_EQ(t.Record(3), (std::vector<std::string>{"?", "1234.50", "9999", "20000229", "T"}));
    EXPECT_EQ(t.Record(5), (std::vector<std::string>{"", "", "", "", ""}));
    ExpectRows(TDbfTable::Open(file),
               {t.Record(0), t.Record(1), t.Record(2), t.Record(3), t.Record(4), t.Record(5)});
    // The 0x1A end marker follows the last record, and byte 4, the low byte of the record count,
    // is 6.
    EXPECT_EQ(FileBytes(file).back(), '\x1A');
    EXPECT_EQ(FileBytes(file)[4], '\x06');
}

TEST(DbfTable, RefusedValuesLeaveTheFilesAsTheyWere) {
    const fs::path file = CopyFixture(TestFolder(), "members", true);
    const fs::path memo = fs::path(file).replace_extension(".dbt");
    const std::string dbf = FileBytes(file), dbt = FileBytes(memo);
    TDbfTable t = TDbfTable::Open(file);
    // Each row breaks a rule of members.dbf in its last value: POINTS is numeric of size 8 with 2
    // decimals, JOINED a date, ACTIVE a logical. '2024' is too short for a date, 0230 and month 13
    // do not exist, X and TRUE are not logicals, and the last row has six values for five fields.
    // The row with new memo text fails on its date, and the .dbt must stay untouched.
    const std::vector<std::vector<std::string>> refused = {
        {"X", "123456.5"}, // 9 characters in a field of 8
        {"X", "12.505"},   // more decimals than the field has
        {"X", "1e5"},
        {"X", "1.2.3"},
        {"X", "1-2"},
        {"X", "--1"},
        {"X", "+1"},
        {"X", "-"},
        {"X", "."},
        {"X", "1", "2024031"},
        {"X", "1", "2024-03-1"},
        {"X", "1", "20240230"},
        {"X", "1", "20241301"},
        {"X", "1", "", "X"},
        {"X", "1", "", "TRUE"},
        {"X", "1", "2024", "T", "new memo"},
        {"X", "1", "", "T", "new memo", "one too many"},
    };
    for (const auto& values : refused) {
        // Append and Update both check all values before writing; values.back() names the case in
        // a failure.
        EXPECT_THROW(t.Append(values), TDbfError) << values.back();
        EXPECT_THROW(t.Update(0, values), TDbfError) << values.back();
        EXPECT_EQ(FileBytes(file), dbf) << values.back();
        EXPECT_EQ(FileBytes(memo), dbt) << values.back();
    }
    ExpectRows(t, MemberRows);
}

TEST(DbfTable, UpdatesAMemoInNewBlocks) {
    const fs::path file = CopyFixture(TestFolder(), "members", true);
    const fs::path memo = fs::path(file).replace_extension(".dbt");
    const std::string dbt = FileBytes(memo);
    // Six 512-byte blocks, so the next free block is 6.
    ASSERT_EQ(dbt.size(), 6u * 512);
    TDbfTable t = TDbfTable::Open(file);

    // Same text: the record keeps its block, the memo file is untouched.
    t.Update(0, {"Åsa Öberg", "13", "20240301", "T", "Hej då, café!"});
    EXPECT_EQ(FileBytes(memo), dbt);
    // The block number is stored as ten right-aligned characters.
    EXPECT_EQ(FileBytes(file).substr(MembersHeader + NoteOffset, 10), "         1");

    // New text goes to the end; the old block stays as it was.
    const std::string text(600, 'x');
    t.Update(0, {"Åsa Öberg", "13", "20240301", "T", "Ny text åäö " + text});
    const std::string after = FileBytes(memo);
    ASSERT_EQ(after.size(), 8u * 512);
    // Apart from the first word, blocks 0 to 5, including the old entry in block 1, are unchanged.
    EXPECT_EQ(after.substr(4, 512 * 6 - 4), dbt.substr(4, 512 * 6 - 4));
    EXPECT_EQ(after.substr(0, 4), std::string("\x08\0\0\0", 4));
    EXPECT_EQ(after.substr(6 * 512, 12), std::string("\xFF\xFF\x08\x00\x6C\x02\0\0Ny t", 12));
    EXPECT_EQ(FileBytes(file).substr(MembersHeader + NoteOffset, 10), "         6");

    // An empty memo points nowhere; a memo added to a record without one.
    t.Update(2, {"Émile Äng", "0", "19991231", "", ""});
    t.Update(4, {"ÅÄÖ åäö é", "7", "", "T", "första"});
    EXPECT_EQ(FileBytes(memo).size(), 9u * 512);
    EXPECT_EQ(FileBytes(file).substr(MembersHeader + 2 * MembersRecord + NoteOffset, 10),
              std::string(10, ' '));

    Rows rows = MemberRows;
    rows[0] = {"Åsa Öberg", "13.00", "20240301", "T", "Ny text åäö " + text};
    rows[2][4] = "";
    rows[4][4] = "första";
    ExpectRows(t, rows);
    ExpectRows(TDbfTable::Open(file), rows);
    EXPECT_TRUE(TDbfTable::Open(file).IsDeleted(1)); // Update keeps the deletion mark

    // Append returns the new record's index; its memo 'sist' takes block 9, and the free-block
    // word becomes 10.
    const std::size_t added = t.Append({"Ny", "", "", "", "sist"});
    EXPECT_EQ(added, 5u);
    rows.push_back({"Ny", "", "", "", "sist"});
    ExpectRows(TDbfTable::Open(file), rows);
    EXPECT_EQ(FileBytes(memo).substr(0, 4), std::string("\x0A\0\0\0", 4));
}

TEST(DbfTable, MarksRecordsDeletedAndBack) {
    // calls has no memo field, so no .dbt is copied.
    const fs::path file = CopyFixture(TestFolder(), "calls", false);
    const std::string before = FileBytes(file);
    TDbfTable t = TDbfTable::Open(file);
    t.SetDeleted(1, true);
    EXPECT_TRUE(t.IsDeleted(1));
    EXPECT_FALSE(t.IsDeleted(0));
    TDbfTable reopened = TDbfTable::Open(file);
    EXPECT_TRUE(reopened.IsDeleted(1));
    EXPECT_EQ(reopened.Record(1), t.Record(1));
    reopened.SetDeleted(1, false);
    EXPECT_FALSE(TDbfTable::Open(file).IsDeleted(1));
    // Apart from the date stamp, marking and unmarking leave the file as it began.
    EXPECT_EQ(WithoutDate(FileBytes(file)), WithoutDate(before));
}

// Many records at once: the same bytes as appended one by one, in one replacement of the
// file; a record that needs memo text refuses the whole batch.
TEST(DbfTable, AppendsManyRecordsAsOneReplacement) {
    const fs::path one = CopyFixture(TestFolder() / "one", "members", true);
    const fs::path all = CopyFixture(TestFolder() / "all", "members", true);
    const std::string memoBefore = FileBytes(all.parent_path() / "members.dbt");
    const Rows added = {{"Sven Ås", "1.00", "20261224", "T", ""},
                        {"Eva", "", "", "", ""},
                        {"Jonas Öhman", "-0.50", "20270101", "F", ""}};
    TDbfTable byOne = TDbfTable::Open(one);
    for (const auto& values : added)
        byOne.Append(values);
    TDbfTable atOnce = TDbfTable::Open(all);
    // AppendAll returns 5, the index the first added record gets, as Append does for a single
    // record.
    EXPECT_EQ(atOnce.AppendAll(added), MemberRows.size());
    // Date stamp aside, both copies hold the same bytes.
    EXPECT_EQ(WithoutDate(FileBytes(all)), WithoutDate(FileBytes(one)));
    // None of the added rows has memo text, so the .dbt stays untouched.
    EXPECT_EQ(FileBytes(all.parent_path() / "members.dbt"), memoBefore);
    Rows expected = MemberRows;
    expected.insert(expected.end(), added.begin(), added.end());
    ExpectRows(TDbfTable::Open(all), expected);
    EXPECT_TRUE(TDbfTable::Open(all).IsDeleted(1));
    // Appended one by one after a batch, the records land after it.
    atOnce.Append({"Efter"});
    EXPECT_EQ(TDbfTable::Open(all).Record(expected.size())[0], "Efter");

    const std::string before = FileBytes(all);
    // The second row needs memo text, so the first row is not written either: the .dbf is
    // unchanged and the count is still 9.
    EXPECT_THROW(atOnce.AppendAll({{"Ny"}, {"Med memo", "", "", "", "text"}}), TDbfError);
    EXPECT_EQ(FileBytes(all), before);
    EXPECT_EQ(atOnce.RecordCount(), expected.size() + 1);
}

TEST(DbfTable, ATableFromBytesCannotBeChanged) {
    const std::string dbf = FileBytes(Fixtures / "calls.dbf");
    // Empty memo bytes are enough for calls, which has no memo field.
    TDbfTable t = TDbfTable::FromBytes(dbf, "");
    // Every kind of change is refused on a table built from bytes, and its records still read as
    // before.
    EXPECT_THROW(t.Append({"SM5ABC"}), TDbfError);
    EXPECT_THROW(t.Update(0, {"SM5ABC"}), TDbfError);
    EXPECT_THROW(t.SetDeleted(0, true), TDbfError);
    EXPECT_THROW(t.AppendAll({{"SM5ABC"}}), TDbfError);
    ExpectRows(t, {{"SM5ABC", "1", "Växjö", "20230610", "T"}, {"OH2ÅÄ", "42", "Åbo", "", "F"}});
}

} // namespace
} // namespace tarvo::test
