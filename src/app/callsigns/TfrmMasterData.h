/*
 * Declares the editor window, which implements MasterEditorView so that TMasterEditor can drive
 * it, and exposes its controls through accessors.
 */
#pragma once

#include "callsigns/MasterEditor.h"
#include "callsigns/MasterGridView.h"
#include "callsigns/MasterTableModel.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tarvo {

// The window "MT Master Data": the register's grid, one edit per field, a navigator and
// the search field. What it does lives in TMasterEditor.
class TfrmMasterData : public QDialog, public MasterEditorView {
    Q_OBJECT
public:
    TfrmMasterData(TMasterData& master, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TfrmMasterData() override;

    // The editor is not owned and must be set before the window is shown or any control is used.
    void setLogic(TMasterEditor& editor) { editor_ = &editor; }
    TMasterGridView* grid() const { return MasterGrid2_; }
    TMasterTableModel& model() const { return *model_; }
    QLineEdit* edit(std::string_view name) const;
    QLineEdit* searchEdit() const { return Edit1_; }
    QCheckBox* rangeBox() const { return chbRange_; }
    QLabel* searchLabel() const { return lblSok_; }
    QLabel* recordLabel() const { return lblRec_; }
    QPlainTextEdit* memo() const { return DBMemo1_; }

    // MasterEditorView
    void showWindow() override;
    void closeWindow() override;
    void setColumnTitle(int column, std::string_view title, bool bold) override;
    void setSearchCaption(std::string_view caption) override;
    void setRecordCount(int count) override;
    void setSearchText(std::string_view text) override;
    void focusSearch() override;
    void showCurrentRow() override;

protected:
    // Esc does not close the window; only "S&täng" and the title bar's button do.
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // field views a literal in the constexpr FieldEdits table, so it stays valid as long as the
    // program runs.
    struct BoundEdit {
        QLineEdit* edit;
        std::string_view field;
        bool upper;
    };

    QWidget* BuildFields();
    QWidget* BuildNavigator();
    void ShowRow();
    void FieldEdited(const BoundEdit& bound, const QString& text);
    void MoveFocus(QObject* from, int step);

    TMasterData& master_;
    Dialogs& dialogs_;
    TMasterEditor* editor_ = nullptr;
    // Owned here; the grid view is given a reference to it.
    std::unique_ptr<TMasterTableModel> model_;
    TMasterGridView* MasterGrid2_ = nullptr;
    QPlainTextEdit* DBMemo1_ = nullptr;
    QLineEdit* Edit1_ = nullptr;
    QLabel* lblSok_ = nullptr;
    QLabel* lblRec_ = nullptr;
    QCheckBox* chbRange_ = nullptr;
    std::vector<BoundEdit> edits_;
    // Token from Subscribe, handed back to Unsubscribe in the destructor.
    int observer_ = 0;
    // True while ShowRow fills the controls, so the memo handler does not store that text.
    bool showing_ = false;
    // Set by closeWindow; reject and closeEvent let the window close only while it is set, and it
    // is cleared after each close.
    bool closeRequested_ = false;
    // True while closeEvent asks the editor, so that closeWindow does not call close() again.
    bool inCloseEvent_ = false;
};

} // namespace tarvo
