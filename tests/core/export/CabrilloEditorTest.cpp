/*
 * Drives the Cabrillo editor logic through a recording fake view and scripted dialogs, checking
 * what it shows in the caption, status panels, mail button and font size, and what "Spara som"
 * proposes and writes. Each test builds an Editor, whose logic object holds the session's log, the
 * view, the dialogs and the folder, then calls the logic's handlers and inspects the fake's
 * fields.
 */
#include "export/CabrilloEditor.h"

#include "session/TSession.h"
#include "support/FileBytes.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// Each view call is stored in a plain field so a test can read back exactly what the logic asked
// for; focused counts calls to focusText instead of recording a flag.
struct FakeEditor final : CabrilloEditorView {
    bool shown = false;
    std::string title;
    std::vector<std::string> text;
    bool modified = false;
    std::map<int, std::string> status;
    bool mail = false;
    int fontSize = 8;
    int focused = 0;

    void showEditor() override { shown = true; }
    void closeEditor() override { shown = false; }
    void setCaption(std::string_view c) override { title = c; }
    std::string caption() const override { return title; }
    void setLines(const std::vector<std::string>& l) override { text = l; }
    std::vector<std::string> lines() const override { return text; }
    void setModified(bool on) override { modified = on; }
    void setStatusText(int panel, std::string_view t) override { status[panel] = t; }
    void setMailEnabled(bool on) override { mail = on; }
    void setFontSize(int size) override { fontSize = size; }
    void focusText() override { ++focused; }
    // Printing always reports failure, so no test here can reach a printed path.
    bool printText(std::string_view) override { return false; }
    // Hands back the third argument unchanged, so any text prompt is answered with the value the
    // logic proposed.
    std::string askText(std::string_view, std::string_view, std::string_view t) override {
        return std::string(t);
    }
};

// Creates a per-test folder with a Loggar subfolder and sets the log's file name there, so
// file-name proposals derive from SM5XYZ_NAC144MHz_Mars.
struct Editor {
    explicit Editor(const std::string& name) : folder(TestFolder(name)) {
        std::filesystem::create_directories(folder / "Loggar");
        session.Logg.LogFileName = (folder / "Loggar" / "SM5XYZ_NAC144MHz_Mars.bin").string();
    }
    std::filesystem::path folder;
    TSession session;
    FakeEditor view;
    ScriptedDialogs dialogs;
    // Declared last because members are built in declaration order: the logic keeps the session's
    // log, the view, the dialogs and the folder, which must already exist.
    TCabrilloEditor logic{session.Logg, view, dialogs, folder};
};

TEST(CabrilloEditor, StatusBarAndMailButton) {
    Editor e("editor-status");
    e.logic.Show(CabrilloCaption, std::vector<std::string>(12, "x"));
    EXPECT_TRUE(e.view.shown);
    EXPECT_EQ(e.view.title, "Tarvo - Cabrillo Export");
    EXPECT_FALSE(e.view.mail);
    // After Show the mail button stays off; the text-changed call turns it on and puts "Modified"
    // in status panel 1.
    e.logic.TextChanged(13, true);
    EXPECT_TRUE(e.view.mail);
    EXPECT_EQ(e.view.status[1], "Modified");
    // Caret positions are zero-based and shown one-based: row 0, column 4 reads as "Rad: 1 Kolumn:
    // 5" with fixed-width number fields.
    e.logic.CaretMoved(0, 4);
    EXPECT_EQ(e.view.status[0], "Rad:   1  Kolumn:   5");
    // A size of 3 is refused and the view keeps its 8; a size of 12 is passed through.
    e.logic.FontSizeChange(3);
    EXPECT_EQ(e.view.fontSize, 8);
    e.logic.FontSizeChange(12);
    EXPECT_EQ(e.view.fontSize, 12);
}

// "Spara som" of an EDI text proposes the log's name with ".edi" in the log folder and
// writes every line with CR LF in Windows-1252.
TEST(CabrilloEditor, SaveAsWritesEveryLine) {
    Editor e("editor-save");
    e.logic.Show(EdiCaption, {"[REG1TEST;1]", "PCall=SM5XYZ", "[Remarks]", "Hälsningar", ""});
    const std::string target = (e.folder / "Loggar" / "ut.edi").string();
    e.dialogs.files.push_back(target);
    // Marked modified so the test can see that a successful save clears the flag.
    e.view.modified = true;
    e.logic.SaveBtnClick();
    // Exactly one save dialog is opened, and its proposal is only the file name, not the folder.
    ASSERT_EQ(e.dialogs.fileProposals.size(), 1u);
    EXPECT_EQ(e.dialogs.fileProposals[0], "SM5XYZ_NAC144MHz_Mars.edi");
    EXPECT_EQ(e.dialogs.fileFilters[0], "EDI fil (*.edi)|*.edi");
    EXPECT_EQ(FileBytes(target),
              "[REG1TEST;1]\r\nPCall=SM5XYZ\r\n[Remarks]\r\nH\xe4lsningar\r\n\r\n");
    EXPECT_EQ(e.session.Logg.CabrilloFileName, target);
    EXPECT_FALSE(e.view.modified);
    EXPECT_EQ(e.view.focused, 1);
}

} // namespace
} // namespace tarvo::test
