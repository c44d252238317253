#pragma once

#include "platform/Dialogs.h"

#include <QWidget>

#include <filesystem>
#include <functional>

class QPrinter;
class QTextBrowser;

namespace tarvo {

// "Snabbhjälp": the program's help texts (HTML in the program folder's "Help"), staying
// on top of the other windows.
class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    TfrmHelp(Dialogs& dialogs, std::filesystem::path helpFolder, QWidget* parent = nullptr);

    // Shows the window with the first help text.
    void FormShow();
    // Shows one help file of the folder; a missing one is reported and the text stays.
    void LoadHelp(const char* fileName);
    // "Skriv &Ut": the print dialog, then the text with the shown file's path as title.
    void btnPrintClick();

    QTextBrowser* edHelp() const { return edHelp_; }
    const std::filesystem::path& shownFile() const { return shown_; }
    // The print dialog: true when the operator chose to print on the printer.
    std::function<bool(QPrinter&)> askPrinter;

private:
    Dialogs& dialogs_;
    std::filesystem::path folder_;
    std::filesystem::path shown_;
    QTextBrowser* edHelp_ = nullptr;
};

} // namespace tarvo
