#include "support/TestFolder.h"

#include "platform/AppFolder.h"
#include "settings/ClubList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

fs::path WriteFile(const std::string& bytes) {
    const auto dir = TestFolder();
    fs::create_directories(dir);
    std::ofstream(dir / "Klubbar.txt", std::ios::binary) << bytes;
    return dir / "Klubbar.txt";
}

const std::string Ingen = "Ingen  - Ej angett n\xC3\xA5gon klubb";
const std::string Club1 = "SK7ZZ  - R\xC3\xB6"
                          "da Klubben";
const std::string Club2 = "SM0ZZZ - Ensam \xC3\xA4n";

TEST(ClubList, ReadsRowsAndPutsTheNoClubRowFirstExactlyOnce) {
    const std::vector<std::string> expected = {Ingen, Club1, Club2};
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"as shipped", Ingen + "\n" + Club1 + "\n" + Club2 + "\n"},
        {"without the no-club row", Club1 + "\n" + Club2 + "\n"},
        {"no-club row last, no final line end", Club1 + "\n" + Club2 + "\n" + Ingen},
        {"no-club row twice", Ingen + "\n" + Club1 + "\n" + Ingen + "\n" + Club2 + "\n"},
        {"CR LF, trailing blanks and empty lines",
         Ingen + "\r\n\r\n" + Club1 + "  \t\r\n   \r\n" + Club2 + "\r\n\r\n"},
        {"byte-order mark", "\xEF\xBB\xBF" + Club1 + "\n" + Club2 + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadClubList(WriteFile(c.bytes)), expected);
    }
}

TEST(ClubList, KeepsTheFileOrderAndTheTextOfEachRow) {
    // Rows are the user's: not sorted, not re-padded, inner spaces kept.
    const std::string bytes = "SM5ZZ  - B  klubb\nSK0ZZ - A\n";
    EXPECT_EQ(LoadClubList(WriteFile(bytes)),
              (std::vector<std::string>{Ingen, "SM5ZZ  - B  klubb", "SK0ZZ - A"}));
}

TEST(ClubList, MissingEmptyOrUnreadableFileGivesTheNoClubRowAlone) {
    const std::vector<std::string> onlyIngen = {Ingen};
    EXPECT_EQ(LoadClubList(TestFolder("nowhere") / "Klubbar.txt"), onlyIngen);
    EXPECT_EQ(LoadClubList(WriteFile("")), onlyIngen);
    EXPECT_EQ(LoadClubList(WriteFile("\r\n \n")), onlyIngen);
    // A folder where the file should be.
    const auto folder = TestFolder("folder");
    fs::create_directories(folder);
    EXPECT_EQ(LoadClubList(folder), onlyIngen);
}

TEST(ClubList, ShippedListParsesIntoPaddedCallsignRows) {
    // The data folder the program itself would copy from (an executable with no
    // installed share folder beside it falls back to the source tree's).
    const fs::path data =
        ResolveDataFolder(TestFolder("bin"), [](const char*) -> const char* { return nullptr; });
    const fs::path file = data / "Klubbar.txt";
    ASSERT_TRUE(fs::is_regular_file(file)) << file;

    // The file itself starts with the no-club row, as the user sees it when editing.
    std::ifstream in(file, std::ios::binary);
    std::string firstLine;
    std::getline(in, firstLine);
    EXPECT_EQ(firstLine, Ingen);

    const auto rows = LoadClubList(file);
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0], Ingen);
    std::set<std::string> calls;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string& row = rows[i];
        SCOPED_TRACE(row);
        ASSERT_GT(row.size(), 9u);
        EXPECT_EQ(row.substr(6, 3), " - ");
        // The callsign left-aligned in 6 columns: 4 to 6 letters and digits, then blanks.
        const std::string field = row.substr(0, 6);
        const std::string call = field.substr(0, field.find_last_not_of(' ') + 1);
        EXPECT_GE(call.size(), 4u);
        EXPECT_EQ(call.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
                  std::string::npos);
        EXPECT_NE(row[9], ' ');
        EXPECT_TRUE(calls.insert(call).second) << "callsign listed twice";
    }
}

} // namespace
} // namespace tarvo::test
