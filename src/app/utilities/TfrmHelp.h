#pragma once

#include "utilities/Help.h"

#include <QWidget>

#include <functional>

class QPrinter;
class QTextBrowser;

namespace tarvo {

// "Snabbhjälp": the program's help texts (HTML in the program folder's "Help") in a
// read-only browser, staying on top of the other windows.
class TfrmHelp : public QWidget, public HelpView {
    Q_OBJECT
public:
    TfrmHelp(Dialogs& dialogs, std::filesystem::path helpFolder, QWidget* parent = nullptr);

    // Shows the window with the first help text.
    void FormShow();
    // "Skriv &Ut": the print dialog, then the text with the shown file's path as title.
    void btnPrintClick();

    void showHelpFile(const std::filesystem::path& file) override;
    void setCaption(std::string_view caption) override;

    QTextBrowser* edHelp() const { return edHelp_; }
    const std::filesystem::path& shownFile() const { return logic_.shownFile(); }
    // The print dialog: true when the operator chose to print on the printer.
    std::function<bool(QPrinter&)> askPrinter;

private:
    THelp logic_;
    QTextBrowser* edHelp_ = nullptr;
};

} // namespace tarvo
