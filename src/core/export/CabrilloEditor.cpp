/*
 * Backs the editor window of the exported Cabrillo or EDI text. Show fills the window and clears
 * the modified flag and status bar. SaveBtnClick writes the displayed lines to a file the user
 * chooses. On success it records that file as the log's Cabrillo file, which PrintBtnClick uses as
 * its title, and remembers the folder for the next save. The remaining handlers keep the font
 * size, caret position and mail button current.
 */
#include "export/CabrilloEditor.h"

#include "export/TextFile.h"

#include <cstdio>

namespace tarvo {

namespace {

// The mail button needs more than a header to send.
constexpr int MinMailLines = 13;
// Sizes below 4 are ignored.
constexpr int MinFontSize = 4;

} // namespace

TCabrilloEditor::TCabrilloEditor(TLogg& logg, CabrilloEditorView& view, Dialogs& dialogs,
                                 std::filesystem::path appFolder)
    : logg_(logg), v_(view), dialogs_(dialogs), appFolder_(std::move(appFolder)) {}

void TCabrilloEditor::Show(std::string_view caption, const std::vector<std::string>& lines) {
    v_.showEditor();
    v_.setCaption(caption);
    v_.setLines(lines);
    v_.setModified(false);
    TextChanged(static_cast<int>(lines.size()), false);
}

void TCabrilloEditor::SaveBtnClick() {
    // The caption alone decides the kind: an EDI save proposes the log's name with ".edi" in
    // Loggar, and any other caption saves as Cabrillo.
    const bool edi = v_.caption() == EdiCaption;
    std::optional<std::string> chosen;
    if (edi) {
        std::filesystem::path name = logg_.LogFileName;
        chosen = dialogs_.saveFileName(appFolder_ / "Loggar", "EDI fil (*.edi)|*.edi", "edi", {},
                                       name.replace_extension(".edi").filename().string());
    } else {
        const std::filesystem::path previous = logg_.CabrilloFileName;
        // The first save proposes the Cabrillo file's folder; later saves reuse the folder saved
        // to last.
        const std::filesystem::path folder =
            lastSaveFolder_.empty() ? previous.parent_path() : lastSaveFolder_;
        chosen = dialogs_.saveFileName(folder, "Tarvo Cabrillo fil (*.log)|*.log", "log", {},
                                       previous.filename().string());
    }
    if (chosen) {
        // On a write error, the file name, the remembered folder and the modified flag all stay
        // unchanged.
        if (const std::string error = WriteTextLines(*chosen, v_.lines()); !error.empty()) {
            dialogs_.message("Filen kunde inte sparas: " + error, DlgKind::Error, DlgButtons::Ok);
        } else {
            logg_.CabrilloFileName = *chosen;
            lastSaveFolder_ = std::filesystem::path(*chosen).parent_path();
            v_.setModified(false);
            v_.setStatusText(1, "");
        }
    }
    // Focus returns to the text even when the dialog is cancelled.
    v_.focusText();
}

void TCabrilloEditor::PrintBtnClick() {
    v_.printText(logg_.CabrilloFileName);
}

void TCabrilloEditor::FontSizeChange(int size) {
    if (size >= MinFontSize)
        v_.setFontSize(size);
}

void TCabrilloEditor::CaretMoved(int line, int column) {
    char text[40];
    // Positions arrive 0-based and are shown 1-based: (0,4) gives "Rad:   1  Kolumn:   5".
    std::snprintf(text, sizeof text, "Rad: %3d  Kolumn: %3d", line + 1, column + 1);
    v_.setStatusText(0, text);
}

void TCabrilloEditor::TextChanged(int lineCount, bool modified) {
    // Mail is enabled only from 13 lines upward.
    v_.setMailEnabled(lineCount >= MinMailLines);
    v_.setStatusText(1, modified ? "Modified" : "");
}

} // namespace tarvo
