/*
 * Builds the station register editor window: a search row, the grid over the table model, a
 * navigator bar, a grid of line edits bound to table fields plus a memo, and a count line. User
 * actions go to the editor logic set by setLogic. editor_ is dereferenced without a check, so it
 * must be set before the window is shown or any control is used. Typed text goes into the table's
 * edit buffer, and the table is put into Edit first when it is not already editing. Table changes
 * come back through the subscription to ShowRow, which copies the table's text into the controls.
 * The event filter moves focus between the controls on Enter, arrow, Tab and Esc keys.
 */
#include "callsigns/TfrmMasterData.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Uses the view's explicit length, so the text need not be null-terminated.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// name is the object name that edit() looks up; field is the table column; upper makes typed text
// capitals; tabStop false leaves the edit reachable only by mouse and keeps it out of MoveFocus's
// chain.
struct FieldEditDef {
    const char* name;
    std::string_view field;
    std::string_view caption;
    bool upper;
    bool tabStop;
};

// The edits below the grid, in the order Enter and the arrow keys walk them.
constexpr FieldEditDef FieldEdits[] = {
    {"edCall1", "Call", "Call", true, true},
    {"edOp", "Operator", "Operatör", true, true},
    {"edLoc", "Locator", "Locator", true, true},
    {"edQRB", "QRB", "QRB", false, false},
    {"edQTF", "Baring", "QTF", false, false},
    {"edFNamn", "Name", "Förnamn", false, true},
    {"edENamn", "ENamn", "Efternamn", false, true},
    {"edAddr1", "Adress1", "Adress 1", false, true},
    {"edAddr2", "Adress2", "Adress 2", false, true},
    {"edPostNr", "PostNr", "PostNr", false, true},
    {"edPostOrt", "PostOrt", "PostOrt", true, true},
    {"edTelefon", "Telefon", "Telefon", false, true},
    {"edMobil", "Mobil", "Mobil", false, true},
    {"edEPost", "e-mail", "e-mail", false, true},
};

struct NavigatorDef {
    const char* name;
    const char* text;
    const char* hint;
};

// Paired by index with the commands array in BuildNavigator, so the order of the two must match.
constexpr NavigatorDef NavigatorButtons[] = {
    {"navFirst", "|<", "Första"},  {"navPrior", "<", "Föregående"},  {"navNext", ">", "Nästa"},
    {"navLast", ">|", "Sista"},    {"navInsert", "+", "Ny station"}, {"navDelete", "-", "Radera"},
    {"navEdit", "^", "Ändra"},     {"navPost", "✓", "Spara"},        {"navCancel", "x", "Ångra"},
    {"navRefresh", "↻", "Läs om"},
};

// True while the table holds an edit buffer, so callers call Edit only when it is not already
// open.
bool Editing(const TDataSet& ds) {
    return ds.State() == TDataSetState::Edit || ds.State() == TDataSetState::Insert;
}

} // namespace

TfrmMasterData::TfrmMasterData(TMasterData& master, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), master_(master), dialogs_(dialogs) {
    setObjectName("frmMasterData");
    setWindowTitle(QStringLiteral("MT Master Data"));
    resize(900, 600);
    model_ = std::make_unique<TMasterTableModel>(master_.tblMTMaster, MasterEditorColumns);

    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Sök "), this));
    lblSok_ = new QLabel(this);
    lblSok_->setObjectName("lblSok");
    search->addWidget(lblSok_);
    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName("Edit1");
    search->addWidget(Edit1_, 1);
    chbRange_ = new QCheckBox(QStringLiteral("Filtrerad med 'Range Select'"), this);
    chbRange_->setObjectName("chbRange");
    chbRange_->setChecked(true);
    search->addWidget(chbRange_);
    layout->addLayout(search);

    MasterGrid2_ = new TMasterGridView(*model_, this);
    MasterGrid2_->setObjectName("MasterGrid2");
    MasterGrid2_->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    MasterGrid2_->horizontalHeader()->setSectionsClickable(true);
    // Esc in the grid sends focus back to the search field.
    MasterGrid2_->onEscape = [this] { Edit1_->setFocus(); };
    layout->addWidget(MasterGrid2_, 1);
    layout->addWidget(BuildNavigator());
    layout->addWidget(BuildFields());

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Databas innehåller"), this));
    lblRec_ = new QLabel(this);
    lblRec_->setObjectName("lblRec");
    bottom->addWidget(lblRec_);
    bottom->addWidget(new QLabel(QStringLiteral("stationer"), this));
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("S&täng"), this);
    close->setObjectName("Button2");
    close->setAutoDefault(false);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, [this] { editor_->CloseClick(); });
    connect(Edit1_, &QLineEdit::textChanged, this,
            [this](const QString& text) { editor_->SearchChanged(text.toStdString()); });
    connect(chbRange_, &QCheckBox::toggled, this, [this](bool on) { editor_->RangeClicked(on); });
    connect(MasterGrid2_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { editor_->TitleClick(column); });
    // DBMemo1_ already exists here, because BuildFields ran above; the field edits install the
    // filter themselves in BuildFields.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1_, MasterGrid2_, DBMemo1_})
        w->installEventFilter(this);
    // The token is kept so the destructor can unsubscribe the callback, which captures this.
    observer_ = master_.tblMTMaster.Subscribe([this] { ShowRow(); });
    connect(MasterGrid2_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { ShowRow(); });
}

TfrmMasterData::~TfrmMasterData() {
    master_.tblMTMaster.Unsubscribe(observer_);
}

QWidget* TfrmMasterData::BuildNavigator() {
    auto* bar = new QWidget(this);
    bar->setObjectName("DBNavigator1");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    TMemTable& t = master_.tblMTMaster;
    // The four moves call CheckBrowseMode before moving. "Previous" clamps at the first row: from
    // RecNo 0 it does MoveTo(max(-1, 0)) = MoveTo(0).
    const std::function<void()> commands[] = {
        [&t] { t.CheckBrowseMode(), t.First(); },
        [&t] { t.CheckBrowseMode(), t.MoveTo(std::max(t.RecNo() - 1, 0)); },
        [&t] { t.CheckBrowseMode(), t.Next(); },
        [&t] { t.CheckBrowseMode(), t.Last(); },
        [this, &t] {
            t.CheckBrowseMode();
            t.Append();
            // Focus goes to the call sign edit, so typing fills the new row from its first field.
            edit("edCall1")->setFocus();
        },
        [this, &t] {
            // Deletes only when there are rows and the user confirms with OK.
            if (t.RecordCount() > 0 && dialogs_.message("Radera stationen?", DlgKind::Confirmation,
                                                        DlgButtons::OkCancel) == DlgResult::Ok)
                master_.DeleteCurrent(t);
        },
        [&t] { t.Edit(); },
        [&t] { t.Post(); },
        [&t] { t.Cancel(); },
        [this, &t] {
            // Drops any pending buffer, then closes and reopens the table; a TDbfError is shown as
            // a message instead of leaving the slot.
            t.Cancel();
            master_.CloseMasterTable();
            try {
                master_.OpenMasterTable(dialogs_);
            } catch (const TDbfError& e) {
                dialogs_.message(e.what(), DlgKind::Error, DlgButtons::Ok);
            }
        },
    };
    for (std::size_t i = 0; i < std::size(NavigatorButtons); ++i) {
        auto* button = new QToolButton(bar);
        button->setObjectName(NavigatorButtons[i].name);
        button->setText(QString::fromUtf8(NavigatorButtons[i].text));
        button->setToolTip(QString::fromUtf8(NavigatorButtons[i].hint));
        // With no focus, a click leaves keyboard focus in the edit being typed in.
        button->setFocusPolicy(Qt::NoFocus);
        // After each command, the grid's current row and the controls are brought back in line
        // with the table's cursor.
        connect(button, &QToolButton::clicked, this, [this, command = commands[i]] {
            command();
            showCurrentRow();
        });
        row->addWidget(button);
    }
    row->addStretch(1);
    return bar;
}

QWidget* TfrmMasterData::BuildFields() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto fields = MasterFields();
    int at = 0;
    for (const FieldEditDef& def : FieldEdits) {
        auto* edit = new QLineEdit(box);
        edit->setObjectName(def.name);
        // The edit's length limit comes from the field of the same name; a name with no match
        // leaves Qt's default.
        for (const TDbfField& f : fields)
            if (f.Name == def.field)
                edit->setMaxLength(f.Size);
        if (!def.tabStop)
            edit->setFocusPolicy(Qt::ClickFocus);
        edit->installEventFilter(this);
        // Seven rows per column pair. For example, at = 9 gives row 2, label column 2 and edit
        // column 3. The 14 edits fill columns 0 to 3, and the memo takes column 4 over all seven
        // rows.
        const int row = at % 7;
        const int column = at / 7 * 2;
        grid->addWidget(new QLabel(Q(def.caption), box), row, column);
        grid->addWidget(edit, row, column + 1);
        edits_.push_back({edit, def.field, def.upper});
        ++at;
    }
    // textEdited fires only for user typing, not for setText in ShowRow, so showing a row never
    // writes back into the table. bound is captured by value, so it is independent of the vector's
    // storage.
    for (const BoundEdit& bound : edits_)
        connect(bound.edit, &QLineEdit::textEdited, this,
                [this, bound](const QString& text) { FieldEdited(bound, text); });
    DBMemo1_ = new QPlainTextEdit(box);
    DBMemo1_->setObjectName("DBMemo1");
    DBMemo1_->setTabChangesFocus(false);
    grid->addWidget(DBMemo1_, 0, 4, 7, 1);
    // textChanged also fires for setPlainText, hence the showing_ guard.
    connect(DBMemo1_, &QPlainTextEdit::textChanged, this, [this] {
        if (showing_)
            return;
        TMemTable& t = master_.tblMTMaster;
        // If the table cannot enter Edit, the memo text stays only in the control.
        if (Editing(t) || t.Edit())
            t.SetText("Memo", DBMemo1_->toPlainText().toStdString());
    });
    return box;
}

// A linear search by object name that returns nullptr when nothing matches; callers dereference
// the result directly, so only names from FieldEdits may be passed.
QLineEdit* TfrmMasterData::edit(std::string_view name) const {
    for (const BoundEdit& bound : edits_)
        if (bound.edit->objectName() == Q(name))
            return bound.edit;
    return nullptr;
}

void TfrmMasterData::FieldEdited(const BoundEdit& bound, const QString& typed) {
    QString text = typed;
    // Text is rewritten only when it changes, and the caret is restored because setText moves it
    // to the end. setText does not emit textEdited, so this does not recurse.
    if (bound.upper && text != text.toUpper()) {
        const int cursor = bound.edit->cursorPosition();
        text = text.toUpper();
        bound.edit->setText(text);
        bound.edit->setCursorPosition(cursor);
    }
    TMemTable& t = master_.tblMTMaster;
    // When the table cannot enter Edit, the text stays in the control and is not stored.
    if (!Editing(t) && !t.Edit())
        return;
    t.SetText(bound.field, text.toStdString());
}

void TfrmMasterData::ShowRow() {
    // The bound controls show the cursor's row, or its edit buffer.
    showing_ = true;
    const TMemTable& t = master_.tblMTMaster;
    for (const BoundEdit& bound : edits_) {
        const QString value = QString::fromStdString(t.Text(bound.field));
        // Setting only values that differ leaves the caret alone in the edit whose own SetText
        // triggered this refresh.
        if (bound.edit->text() != value)
            bound.edit->setText(value);
    }
    const QString memo = QString::fromStdString(t.Text("Memo"));
    if (DBMemo1_->toPlainText() != memo)
        DBMemo1_->setPlainText(memo);
    showing_ = false;
}

void TfrmMasterData::MoveFocus(QObject* from, int step) {
    // Only tab-stop edits are in the chain, so the QRB and QTF edits are skipped.
    std::vector<QWidget*> chain;
    for (const BoundEdit& bound : edits_)
        if (bound.edit->focusPolicy() & Qt::TabFocus)
            chain.push_back(bound.edit);
    const auto at = std::find(chain.begin(), chain.end(), from);
    // A widget outside the chain leaves focus where it is.
    if (at == chain.end())
        return;
    // Adding the chain size keeps the dividend non-negative. For example, with 12 stops, index 0
    // and step -1 give (0 - 1 + 12) % 12 = 11, the last stop.
    const auto index = (at - chain.begin() + step + static_cast<long>(chain.size())) %
                       static_cast<long>(chain.size());
    chain[static_cast<std::size_t>(index)]->setFocus();
}

bool TfrmMasterData::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the locator edit hands its text to the editor. Returning false lets the focus change
    // go on.
    if (event->type() == QEvent::FocusOut && watched == edit("edLoc")) {
        editor_->LocatorExit(edit("edLoc")->text().toStdString());
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == Edit1_ && key == Qt::Key_Tab) {
        MasterGrid2_->setFocus();
        return true;
    }
    if (watched == DBMemo1_ && key == Qt::Key_Tab) {
        edit("edCall1")->setFocus();
        return true;
    }
    if (watched == DBMemo1_ && key == Qt::Key_Escape) {
        Edit1_->setFocus();
        return true;
    }
    // Beyond this point only the field edits are handled; the grid and the search field, apart
    // from Tab, get the default handling.
    if (!qobject_cast<QLineEdit*>(watched) || watched == Edit1_)
        return QDialog::eventFilter(watched, event);
    if (key == Qt::Key_Escape) {
        Edit1_->setFocus();
        return true;
    }
    if (enter && watched == edit("edEPost")) {
        edit("edCall1")->setFocus();
        return true;
    }
    // Enter and Down step forward in FieldEdits order, Up steps back, and both wrap.
    if (enter || key == Qt::Key_Down || key == Qt::Key_Up) {
        MoveFocus(watched, key == Qt::Key_Up ? -1 : 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMasterData::showWindow() {
    show();
    raise();
    activateWindow();
}

// Inside closeEvent the flag alone lets that close go on; calling close() there again is avoided.
void TfrmMasterData::closeWindow() {
    closeRequested_ = true;
    if (!inCloseEvent_)
        close();
}

// QDialog::reject would hide the dialog, so it runs only after a close was requested.
void TfrmMasterData::reject() {
    if (closeRequested_)
        QDialog::reject();
}

void TfrmMasterData::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The editor prepares its state before the grid and controls are synced.
    editor_->FormActivate();
    showCurrentRow();
}

void TfrmMasterData::closeEvent(QCloseEvent* event) {
    // The title bar's close button goes the way of "S&täng", which may keep the window.
    if (!closeRequested_) {
        // Marks that CloseClick runs from inside a close, so that closeWindow only sets the flag.
        inCloseEvent_ = true;
        editor_->CloseClick();
        inCloseEvent_ = false;
        // If CloseClick did not call closeWindow, the window stays open.
        if (!closeRequested_) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
    // Reset so the next close asks the editor again; FormClose runs after the dialog has closed.
    closeRequested_ = false;
    editor_->FormClose();
}

void TfrmMasterData::setColumnTitle(int column, std::string_view title, bool bold) {
    model_->setTitle(column, Q(title), bold);
}

void TfrmMasterData::setSearchCaption(std::string_view caption) {
    lblSok_->setText(Q(caption));
}

void TfrmMasterData::setRecordCount(int count) {
    lblRec_->setText(QString::number(count));
}

void TfrmMasterData::setSearchText(std::string_view text) {
    Edit1_->setText(Q(text));
}

void TfrmMasterData::focusSearch() {
    Edit1_->setFocus();
}

void TfrmMasterData::showCurrentRow() {
    // A negative RecNo leaves the grid's selection alone.
    const int row = master_.tblMTMaster.RecNo();
    if (row >= 0 && row != MasterGrid2_->currentIndex().row())
        MasterGrid2_->setCurrentIndex(
            model_->index(row, std::max(MasterGrid2_->currentIndex().column(), 0)));
    ShowRow();
}

} // namespace tarvo
