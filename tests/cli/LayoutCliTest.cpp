// tarvo-cli layout copy on profiles in a program folder of the test's own.
#include "platform/IniFile.h"
#include "support/CliProcess.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Runs the tarvo-cli layout copy command in a fresh home folder and checks the resulting profile
// files byte by byte and through TIniFile. Cli starts the program with TARVO_HOME and the data
// folder in its environment and collects the exit status and both outputs. Write and Read handle
// raw bytes, so CR LF and single-byte characters compare exactly. One test copies a
// Windows-written profile onto an existing one; the other covers a missing target, a missing
// source and wrong usage.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun Cli(const fs::path& home, const std::vector<std::string>& args) {
    test::TCliProcess cli(TARVO_CLI, args,
                          {"TARVO_HOME=" + home.string(), "TARVO_DATA_DIR=" TARVO_DATA_DIR});
    const int status = cli.Wait();
    return {status, cli.out, cli.err};
}

// Creates the parent folders, so tests can write into a Profiles folder that does not exist yet.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    // Binary mode, so CR LF is written unchanged.
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Written on Windows: CR LF, Windows-1252 ("\xF6" is ö, "\xC5" Å), names in any case.
constexpr const char* WindowsFrom = "[LAYOUT]\r\nFRMMAINT=40\r\nfrmmainw=0x300\r\n"
                                    "WmFontName=Lucida Console\r\nwmfontcolor=-2147483640\r\n"
                                    "[skins]\r\nskinon=1\r\nSKINOFF=0\r\nSKINNAME=M\xF6rk\r\n"
                                    "[qsogrid]\r\ncol3v=0\r\nCOL3W=57\r\n"
                                    "[DXCCMULT]\r\nfontname=Arial\r\n[User]\r\nCall=SM0AAA\r\n";
// The target profile: a comment, a User section that must be kept, and Layout names in mixed case.
constexpr const char* WindowsTo = "; min profil\r\n[User]\r\nCall=SM5XYZ\r\nNamn=\xC5ke\r\n"
                                  "[Layout]\r\nfrmMainT=900\r\nOther=kvar\r\n"
                                  "[WkdGrid]\r\nWsFontName=Tahoma\r\n";

TEST(LayoutCliTest, CopiesTheLookOfAWindowsProfileAndLeavesTheRestOfTheTarget) {
    const fs::path home = test::TestFolder("home");
    const fs::path from = home / "Profiles" / "win.pro";
    const fs::path to = home / "Profiles" / "min.pro";
    Write(from, WindowsFrom);
    Write(to, WindowsTo);

    // The source is named without .pro and the target with it; both forms are found.
    const CliRun run = Cli(home, {"layout", "copy", "win", "min.pro"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Success prints nothing.
    EXPECT_EQ(run.out, "");
    // The source is left byte for byte as it was.
    EXPECT_EQ(Read(from), WindowsFrom);

    const std::string bytes = Read(to);
    // The target's own lines stay as they were, at the top and in their spelling.
    EXPECT_TRUE(bytes.starts_with("; min profil\r\n[User]\r\nCall=SM5XYZ\r\nNamn=\xC5ke\r\n"
                                  "[Layout]\r\nfrmMainT=40\r\nOther=kvar\r\n"))
        << bytes;
    // The first line ends in CR LF: the first LF comes right after the first CR.
    EXPECT_EQ(bytes.find('\n', 0) - 1, bytes.find('\r', 0));
    // No blank lines were added.
    EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
    const TIniFile ini(to);
    // Names are looked up in another case than the files use. Keys in neither file, such as Col21W
    // and those in CWMinnen and PRP, must still have the listed values after the copy.
    const std::tuple<const char*, const char*, const char*> keys[] = {
        {"Layout", "frmMainT", "40"},
        {"Layout", "frmMainW", "798"}, // hexadecimal is no layout value
        {"Layout", "WMFontName", "Lucida Console"},
        {"Layout", "WMFontColor", "-2147483640"},
        {"Layout", "Other", "kvar"},
        {"Skins", "SkinOn", "1"},
        {"Skins", "SkinOff", "0"},
        {"Skins", "Skinned", "1"}, // as "Skins ON" says
        {"Skins", "SkinName", "Mörk"},
        {"QsoGrid", "Col3V", "0"},
        {"QsoGrid", "Col3W", "57"},
        {"QsoGrid", "Col21W", "33"},
        {"DxccMult", "FontName", "Arial"},
        {"WkdGrid", "WsFontName", "Tahoma"}, // FROM has none: TO's stays
        {"CWMinnen", "Height", "93"},
        {"PRP", "PLeft", "500"},
        {"User", "Call", "SM5XYZ"},
    };
    for (const auto& [section, key, value] : keys)
        EXPECT_EQ(ini.ReadString(section, key, "(none)"), value) << section << "/" << key;
}

TEST(LayoutCliTest, CreatesAMissingTargetAndRefusesAMissingSource) {
    const fs::path home = test::TestFolder("home");
    Write(home / "Profiles" / "win.pro", WindowsFrom);
    // A target that does not exist is created from the source.
    const CliRun made = Cli(home, {"layout", "copy", "win.pro", "ny"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(TIniFile(home / "Profiles" / "ny.pro").ReadString("Layout", "frmMainT", ""), "40");
    // The new file has no WkdGrid font, since the source had none.
    EXPECT_FALSE(TIniFile(home / "Profiles" / "ny.pro").ValueExists("WkdGrid", "WsFontName"));

    Write(home / "Profiles" / "min.pro", WindowsTo);
    const CliRun missing = Cli(home, {"layout", "copy", "finnsinte", "min"});
    // A missing source exits with 1, and the target stays unchanged.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err, "");
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(Read(home / "Profiles" / "min.pro"), WindowsTo);

    for (const std::vector<std::string>& args : {std::vector<std::string>{"layout"},
                                                 {"layout", "copy", "win"},
                                                 {"layout", "move", "win", "min"},
                                                 {"layout", "copy", "win", "min", "extra"}}) {
        const CliRun wrong = Cli(home, args);
        // Wrong usage exits with 2: too few arguments, an unknown action or an extra argument.
        EXPECT_EQ(wrong.status, 2) << args.size();
        EXPECT_EQ(wrong.out, "");
        EXPECT_NE(wrong.err, "");
    }
    // None of the wrong runs touched the target.
    EXPECT_EQ(Read(home / "Profiles" / "min.pro"), WindowsTo);
}

} // namespace
} // namespace tarvo
