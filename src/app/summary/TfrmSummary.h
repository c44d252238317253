#pragma once

#include "platform/Dialogs.h"
#include "summary/Summary.h"

#include <QWidget>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace tarvo {

inline constexpr std::string_view NoPrinter = "Ingen skrivare installerad...";

// "Contest Rapport Tarvo": the summary sheet in an editable box, with its buttons. Made at
// start and hidden; each showing builds the sheet anew.
class TfrmSummary : public QWidget, public SummaryView {
    Q_OBJECT
public:
    TfrmSummary(Dialogs& dialogs, QWidget* parent = nullptr);

    void setLogic(TSummary& logic) { logic_ = &logic; }

    // The sheet as it stands in M1 on the printer; false when printing could not start.
    bool printTo(QPrinter& printer);

    QPlainTextEdit* memo() const { return M1; }
    QPushButton* button(int number) const;

    // SummaryView
    bool isSheetShown() const override;
    void showSheet() override;
    void raiseSheet() override;
    void closeSheet() override;
    void setSheetLines(const std::vector<std::string>& lines) override;
    std::string sheetText() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // "&Utskrift till skrivare": the default printer, or the message that there is none.
    void sButton1Click();

    Dialogs& dialogs_;
    TSummary* logic_ = nullptr;
    QPlainTextEdit* M1 = nullptr;
    std::vector<QPushButton*> buttons_; // sButton1 .. sButton5
};

} // namespace tarvo
