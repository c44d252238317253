#pragma once

#include "platform/Dialogs.h"
#include "state/TLogg.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr std::string_view CabrilloCaption = "Tarvo - Cabrillo Export";
inline constexpr std::string_view EdiCaption = "Tarvo - EDI Export";

// The editor window of the exported Cabrillo and EDI files.
class CabrilloEditorView {
public:
    virtual ~CabrilloEditorView() = default;
    virtual void showEditor() = 0;
    virtual void closeEditor() = 0;
    virtual void setCaption(std::string_view caption) = 0;
    virtual std::string caption() const = 0;
    virtual void setLines(const std::vector<std::string>& lines) = 0;
    virtual std::vector<std::string> lines() const = 0;
    virtual void setModified(bool on) = 0;
    virtual void setStatusText(int panel, std::string_view text) = 0;
    virtual void setMailEnabled(bool on) = 0;
    virtual void setFontSize(int size) = 0;
    virtual void focusText() = 0;
    // The print dialog, then the text printed under the title; false when cancelled.
    virtual bool printText(std::string_view title) = 0;
    // An input box; the text unchanged when cancelled.
    virtual std::string askText(std::string_view caption, std::string_view prompt,
                                std::string_view text) = 0;
};

// The editor window's commands and its status bar.
class TCabrilloEditor {
public:
    TCabrilloEditor(TLogg& logg, CabrilloEditorView& view, Dialogs& dialogs,
                    std::filesystem::path appFolder);

    // Shows the window with the text, under the caption.
    void Show(std::string_view caption, const std::vector<std::string>& lines);
    void SaveBtnClick();
    void PrintBtnClick();
    void FontSizeChange(int size);
    // Line and column of the caret, counted from 0.
    void CaretMoved(int line, int column);
    void TextChanged(int lineCount, bool modified);

private:
    TLogg& logg_;
    CabrilloEditorView& v_;
    Dialogs& dialogs_;
    std::filesystem::path appFolder_;
    std::filesystem::path lastSaveFolder_;
};

} // namespace tarvo
