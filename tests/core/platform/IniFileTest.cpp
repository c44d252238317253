/*
 * Tests TIniFile, which reads and edits Windows-style profile files held as Windows-1252 bytes
 * with CR LF line ends, and the small free routines that read or write a single key. Lookups
 * ignore the case of sections and keys, the first of duplicate sections wins, and values come back
 * trimmed and as UTF-8 text. Edits are kept in memory until UpdateFile, which changes only the
 * touched lines and leaves every other byte as it was; Unchanged tells whether writing would alter
 * the file at all. Numbers, booleans, long values and odd files are read the way the Windows
 * profile routines read them.
 */
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

using namespace std::string_literals;

// Writes the bytes raw so CR LF and Windows-1252 bytes land as given; an empty string still leaves
// an empty file behind.
std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
    const auto dir = TestFolder();
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
}

// A profile as Windows leaves it: CR LF, Windows-1252, a comment and a key we do not know.
const std::string WindowsProfile = "; Tarvo-profil\r\n"
                                   "[User]\r\n"
                                   "Call=SM5XYZ\r\n"
                                   "Namn=\xC5sa \xD6"
                                   "berg\r\n"
                                   "Adr3 = V\xC4XJ\xD6 \r\n"
                                   "Okand=beh\xE5ll mig\r\n"
                                   "\r\n"
                                   "[Placement]\r\n"
                                   "Left=120\r\n"
                                   "\r\n"
                                   "[user]\r\n"
                                   "Call=SM0DUP\r\n"s;

// The second [user] section is a duplicate whose Call=SM0DUP never comes back, so only the first
// matching section counts. "Adr3 = VÄXJÖ " shows spaces trimmed around both key and value, and a
// comment line or a key from another section is not found.
TEST(IniFile, FindsSectionsAndKeysWithoutRegardToCase) {
    const TIniFile ini(WriteFile("p.pro", WindowsProfile));
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"User", "Call", "SM5XYZ"},      {"USER", "call", "SM5XYZ"}, // first of duplicates
        {"user", "Namn", "Åsa Öberg"},   {"User", "adr3", "VÄXJÖ"},  // spaces trimmed
        {"Placement", "LEFT", "120"},    {"User", "Left", "(saknas)"},
        {"Nothing", "Call", "(saknas)"}, {"User", "; Tarvo-profil", "(saknas)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(saknas)"), c.value) << c.section << c.key;
    EXPECT_TRUE(ini.SectionExists("PLACEMENT"));
    EXPECT_TRUE(ini.ValueExists("user", "OKAND"));
    // Only the first [User] section's keys are listed, in file order and with their own spelling.
    EXPECT_EQ(ini.ReadSection("User"), (std::vector<std::string>{"Call", "Namn", "Adr3", "Okand"}));
}

// An existing key keeps the file's spelling Call and only its value is replaced, encoded back to
// Windows-1252. A new key goes after the section's last key, before the blank line that ends it,
// and a new section is appended after a blank line with true stored as 1; the comment, the
// duplicate section and Adr3's odd spacing stay untouched.
TEST(IniFile, WritingKeepsEverythingElseByteForByte) {
    const auto path = WriteFile("p.pro", WindowsProfile);
    TIniFile ini(path);
    ini.WriteString("USER", "call", "SM5ÅÄÖ");    // existing key, own spelling kept
    ini.WriteString("User", "Locator", "JO89WK"); // new key after the section's last line
    ini.WriteBool("Keyer", "Rev", true);          // new section at the end
    // An empty string from UpdateFile means the file was saved.
    ASSERT_EQ(ini.UpdateFile(), "");
    EXPECT_EQ(FileBytes(path), "; Tarvo-profil\r\n"
                               "[User]\r\n"
                               "Call=SM5\xC5\xC4\xD6\r\n"
                               "Namn=\xC5sa \xD6"
                               "berg\r\n"
                               "Adr3 = V\xC4XJ\xD6 \r\n"
                               "Okand=beh\xE5ll mig\r\n"
                               "Locator=JO89WK\r\n"
                               "\r\n"
                               "[Placement]\r\n"
                               "Left=120\r\n"
                               "\r\n"
                               "[user]\r\n"
                               "Call=SM0DUP\r\n"
                               "\r\n"
                               "[Keyer]\r\n"
                               "Rev=1\r\n"s);
    // Reopening shows the non-ASCII value surviving the round trip through Windows-1252, and a
    // section written as Keyer read back as keyer.
    const TIniFile again(path);
    EXPECT_EQ(again.ReadString("User", "Call", ""), "SM5ÅÄÖ");
    EXPECT_TRUE(again.ReadBool("keyer", "rev", false));
}

// Nothing needs writing only when the file already holds, byte for byte, what would be
// written: the same lines with CR LF after each.
TEST(IniFile, IsUnchangedOnlyWhenTheFileHoldsWhatWouldBeWritten) {
    // An empty byte string stands for a file that does not exist. Equal values are still a change
    // when the file uses LF ends or lacks the final CR LF, because the comparison is on bytes.
    const struct {
        const char* name;
        std::string bytes; // empty: no file
        const char* value;
        bool unchanged;
    } cases[] = {
        {"same.ini", "[MRU List]\r\nFile1=a.bin\r\n", "a.bin", true},
        {"other.ini", "[MRU List]\r\nFile1=a.bin\r\n", "b.bin", false},
        {"lf.ini", "[MRU List]\nFile1=a.bin\n", "a.bin", false},
        {"unended.ini", "[MRU List]\r\nFile1=a.bin", "a.bin", false},
        {"missing.ini", "", "a.bin", false},
    };
    for (const auto& c : cases) {
        const auto path = WriteFile(c.name, c.bytes);
        if (c.bytes.empty())
            std::filesystem::remove(path);
        TIniFile ini(path);
        ini.WriteString("MRU List", "File1", c.value);
        EXPECT_EQ(ini.Unchanged(), c.unchanged) << c.name;
    }
}

// Spaces around a number are ignored and 0x reads as hexadecimal, so C=0x1F gives 31; text or an
// empty value gives the default. ReadBool takes any non-zero number as true, zero as false, and
// falls back to its default for non-numbers.
TEST(IniFile, ReadsNumbersAndBooleansAsWindowsDoes) {
    const TIniFile ini(WriteFile("n.ini", "[N]\nA=12\nB= -3 \nC=0x1F\nD=abc\nE=\nF=2\nG=0\n"));
    EXPECT_EQ(ini.ReadInteger("N", "A", 7), 12);
    EXPECT_EQ(ini.ReadInteger("N", "B", 7), -3);
    EXPECT_EQ(ini.ReadInteger("N", "C", 7), 31);
    EXPECT_EQ(ini.ReadInteger("N", "D", 7), 7);
    EXPECT_EQ(ini.ReadInteger("N", "E", 7), 7);
    EXPECT_TRUE(ini.ReadBool("N", "F", false)); // any non-zero number
    EXPECT_FALSE(ini.ReadBool("N", "G", true));
    EXPECT_TRUE(ini.ReadBool("N", "D", true)); // not a number: the default
    EXPECT_FALSE(ini.ReadBool("N", "Missing", false));
}

// A 2048-character buffer with its closing NUL leaves 2047 characters of the 3000; an embedded NUL
// ends the value, so ab\0cd reads as ab; one pair of surrounding quotes is stripped, keeping the
// spaces inside. The s suffix keeps the \0 in the file's bytes.
TEST(IniFile, ReadsThroughA2048CharacterBuffer) {
    const std::string longValue(3000, 'x');
    const TIniFile ini(WriteFile("l.ini", "[S]\r\nLong=" + longValue +
                                              "\r\nNul=ab\0cd\r\n"
                                              "Quoted=\"  mellan  \"\r\n"s));
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'x'));
    EXPECT_EQ(ini.ReadString("S", "Nul", ""), "ab");
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), "  mellan  ");
}

// A directory in place of a file opens without complaint and reads as empty, so every lookup gives
// its default.
TEST(IniFile, AFolderReadsAsAnEmptyFile) {
    const auto folder = std::filesystem::path(::testing::TempDir()) / "ini-folder";
    std::filesystem::create_directories(folder);
    const TIniFile ini(folder);
    EXPECT_FALSE(ini.SectionExists("User"));
    EXPECT_EQ(ini.ReadString("User", "Call", "none"), "none");
}

// Deleting one key leaves its neighbours, including the non-ASCII Namn, readable after saving.
TEST(IniFile, DeletesAKey) {
    const auto path = WriteFile("p.pro", WindowsProfile);
    TIniFile ini(path);
    ini.DeleteKey("User", "Okand");
    ASSERT_EQ(ini.UpdateFile(), "");
    EXPECT_FALSE(TIniFile(path).ValueExists("User", "Okand"));
    EXPECT_EQ(TIniFile(path).ReadString("User", "Namn", ""), "Åsa Öberg");
}

// Each routine opens, changes and saves one key per call; WriteIniBool stores false as 0 in a new
// [Trx] section and shows nothing when the save succeeds.
TEST(IniFile, TheSmallRoutinesWriteOneKeyDurably) {
    const auto path = WriteFile("mt_main.ini", "[User]\r\nProfil=\r\n");
    EXPECT_TRUE(WriteIniString(path, "User", "Profil", ".\\Profiles\\kontest.pro"));
    EXPECT_EQ(ReadIniString(path, "user", "profil", "-"), ".\\Profiles\\kontest.pro");
    EXPECT_EQ(ReadIniString(TestFolder() / "missing.ini", "User", "Profil", "-"), "-");
    ScriptedDialogs dialogs;
    EXPECT_TRUE(WriteIniBool(path, "Trx", "sgn23", false, dialogs));
    EXPECT_EQ(FileBytes(path),
              "[User]\r\nProfil=.\\Profiles\\kontest.pro\r\n\r\n[Trx]\r\nsgn23=0\r\n");
    EXPECT_TRUE(dialogs.asked.empty());

    // Saving into a missing folder fails for both routines and creates no file, but only
    // WriteIniBool shows a message, through the dialogs it is given.
    const auto nowhere = TestFolder() / "no-such-folder" / "x.pro";
    EXPECT_FALSE(WriteIniString(nowhere, "User", "Call", "SM5XYZ"));
    EXPECT_FALSE(WriteIniBool(nowhere, "Trx", "sgn23", true, dialogs));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].text, "Kunde inte spara inifilen!");
    EXPECT_FALSE(std::filesystem::exists(nowhere));
}

} // namespace
} // namespace tarvo::test
