/*
 * Builds the mail window's widgets and acts as the view of a TMailForm, which holds the mail
 * logic. The constructor creates the sender, whose events are posted back to the UI thread, and
 * then the form. Only after that does it build the widgets, because every button and menu command
 * calls a TMailForm member through form_. ConnectSender routes each sender event to the matching
 * form handler. The form reads and writes the boxes through MailField keys, and show, activation
 * and close events are forwarded to its Form* methods.
 */
#include "mail/TfrmSendMail.h"

#include "platform/QtDialogs.h"
#include "platform/UiThread.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Takes an explicit length, so the view need not be null-terminated.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Captions and accessible names of the boxes, in the window's order.
struct BoxDef {
    MailField Field;
    const char* Name;
    const char* Caption;
};
// Each array has three entries, one per grid row: BuildBoxes indexes rows 0–2 of the recipient and
// sender arrays together, so both must keep at least three.
constexpr BoxDef RecipientBoxes[] = {
    {MailField::ToEdit, "ToEdit", "Till:"},
    {MailField::CCEdit, "CCEdit", "CC:"},
    {MailField::BCCEdit, "BCCEdit", "BCC:"},
};
constexpr BoxDef SenderBoxes[] = {
    {MailField::FromAddressEdit, "FromAddressEdit", "Från  Adress:  "},
    {MailField::FromNameEdit, "FromNameEdit", "Namn:  "},
    {MailField::SMTPHostEdit, "SMTPHostEdit", "SMTP värd:  "},
};
constexpr BoxDef AutInfoBoxes[] = {
    {MailField::SMTPPortEdit, "SMTPPortEdit", "Port: "},
    {MailField::edUserName, "edUserName", "Användarnamn: "},
    {MailField::edPassword, "edPassword", "Lösenord: "},
};

// The height of one row of attachments; fitAttachRow grows the row in steps of this size up to the
// limit below.
constexpr int AttachRowHeight = 24;
constexpr int AttachRowLimit = 59;

} // namespace

TfrmSendMail::TfrmSendMail(Deps deps, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSendMail"));
    setWindowTitle(QStringLiteral("Tarvo E-post 1.00"));
    resize(640, 560);
    // Sender callbacks run on the sender's thread, so each one is posted to the UI thread with
    // this window as context.
    sendMail_ = std::make_unique<TSendMail>(
        [this](std::function<void()> fn) { PostToUi(this, std::move(fn)); });
    sender_ = std::make_unique<SendMailSender>(*sendMail_);
    // The form gets mail_ and this window as its view; it must exist before the Build functions
    // connect widgets to it.
    form_ = std::make_unique<TMailForm>(TMailForm::Deps{mail_, deps.Logg, deps.Kind, deps.Station,
                                                        deps.Profiles, deps.Secrets, *sender_,
                                                        deps.Dlg, deps.Time, deps.AppFolder},
                                        *this);

    // BuildBoxes adds its grid to this layout through layout(), so the layout must be set on the
    // window before that call. The grid lands between the toolbar and the attachment row.
    auto* layout = new QVBoxLayout(this);
    BuildToolBar();
    layout->addWidget(toolBar_);
    BuildBoxes();
    BuildAttachRow();
    layout->addWidget(attachRow_);
    layout->addWidget(new QLabel(QStringLiteral("Meddelande"), this));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAccessibleName(QStringLiteral("Meddelande"));
    // Stretch factor 1 gives the message any spare height.
    layout->addWidget(Memo1, 1);
    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    auto* statusLayout = new QVBoxLayout(status);
    StatusList = new QListWidget(status);
    StatusList->setObjectName(QStringLiteral("StatusList"));
    StatusList->setAccessibleName(QStringLiteral("Status"));
    statusLayout->addWidget(StatusList);
    layout->addWidget(status);
    auto* progress = new QHBoxLayout;
    progress->addWidget(new QLabel(QStringLiteral("Progress:"), this));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Förlopp"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    progress->addWidget(ProgressBar1);
    layout->addLayout(progress);
    ConnectSender();
}

TfrmSendMail::~TfrmSendMail() {
    // The form is told first, while the widgets and the sender still exist.
    form_->FormDestroy();
    // The sender's thread ends before the window it reports to.
    sendMail_.reset();
}

void TfrmSendMail::BuildToolBar() {
    toolBar_ = new QWidget(this);
    auto* rows = new QVBoxLayout(toolBar_);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* first = new QHBoxLayout;
    // Each button is created, named, added to the first row and wired to a TMailForm member
    // through a member pointer, so the form decides what a click does.
    const auto button = [this, first](QPushButton*& b, const char* name, const char* caption,
                                      void (TMailForm::*click)()) {
        b = new QPushButton(Q(caption), toolBar_);
        b->setObjectName(Q(name));
        first->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, click] { (form_.get()->*click)(); });
    };
    button(SendBtn, "SendBtn", "Skicka", &TMailForm::SendBtnClick);
    button(AbortBtn, "AbortBtn", "Avbryt", &TMailForm::AbortBtnClick);
    button(SaveBtn, "SaveBtn", "Spara", &TMailForm::SaveBtnClick);
    button(AttachBtn, "AttachBtn", "Bifoga", &TMailForm::AttachBtnClick);
    // Enabled only while sending, through setBusy.
    AbortBtn->setEnabled(false);
    cbxAutent = new QCheckBox(QStringLiteral("Mailserver kräver autentisering"), toolBar_);
    cbxAutent->setObjectName(QStringLiteral("cbxAutent"));
    connect(cbxAutent, &QCheckBox::clicked, this, [this] { form_->cbxAutentClick(); });
    first->addWidget(cbxAutent);
    button(PanelAutInfo, "PanelAutInfo", "Visa info", &TMailForm::PanelAutInfoClick);
    PanelAutInfo->setCheckable(true);
    // Checkable so it reflects whether the authentication row shows. It stays disabled until
    // setAutInfoEnabled.
    PanelAutInfo->setEnabled(false);
    first->addStretch();
    rows->addLayout(first);

    autInfoRow_ = new QWidget(toolBar_);
    auto* second = new QHBoxLayout(autInfoRow_);
    second->setContentsMargins(0, 0, 0, 0);
    for (const BoxDef& d : AutInfoBoxes) {
        second->addWidget(new QLabel(Q(d.Caption), autInfoRow_));
        auto* edit = new QLineEdit(autInfoRow_);
        edit->setObjectName(Q(d.Name));
        // Example: "Port: " trims to "Port:" and then loses its colon, giving "Port".
        edit->setAccessibleName(Q(d.Caption).trimmed().chopped(1));
        second->addWidget(edit);
        boxes_[d.Field] = edit;
    }
    // Default port text.
    boxes_[MailField::SMTPPortEdit]->setText(QStringLiteral("25"));
    // The password starts empty: no design-time text can ever be sent.
    boxes_[MailField::edPassword]->setEchoMode(QLineEdit::Password);
    boxes_[MailField::edPassword]->setStyleSheet(
        QStringLiteral("lineedit-password-character: 8226"));
    autInfoRow_->hide();
    rows->addWidget(autInfoRow_);
    // 29 fits the first row only; setAutInfoShown raises it to 60 when the second row shows.
    toolBar_->setFixedHeight(29);
}

void TfrmSendMail::BuildBoxes() {
    auto* grid = new QGridLayout;
    const auto add = [this, grid](const BoxDef& d, int row, int column) {
        grid->addWidget(new QLabel(Q(d.Caption), this), row, column);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(Q(d.Name));
        // The second trim removes spaces left before the colon, so "Från  Adress:  " becomes "Från
        // Adress".
        edit->setAccessibleName(Q(d.Caption).trimmed().chopped(1).trimmed());
        grid->addWidget(edit, row, column + 1);
        boxes_[d.Field] = edit;
    };
    for (int row = 0; row < 3; ++row) {
        add(RecipientBoxes[row], row, 0);
        add(SenderBoxes[row], row, 2);
    }
    // The subject box takes the fourth row, left pair of columns.
    add({MailField::SubjectEdit, "SubjectEdit", "Ämne:"}, 3, 0);
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void TfrmSendMail::BuildAttachRow() {
    attachRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(attachRow_);
    row->setContentsMargins(0, 0, 0, 0);
    // Aligned to the top so the caption stays by the first line of items when the row grows.
    row->addWidget(new QLabel(QStringLiteral(" Bilaga:"), attachRow_), 0, Qt::AlignTop);
    AttachView = new QListWidget(attachRow_);
    AttachView->setObjectName(QStringLiteral("AttachView"));
    AttachView->setAccessibleName(QStringLiteral("Bilagor"));
    AttachView->setFlow(QListView::LeftToRight);
    AttachView->setWrapping(true);
    AttachView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AttachView->setContextMenuPolicy(Qt::ActionsContextMenu);
    row->addWidget(AttachView);
    // Starts one item row high plus 4, and stays hidden until setAttachRowVisible.
    attachRow_->setFixedHeight(AttachRowHeight + 4);
    attachRow_->hide();

    const auto item = [this](const char* caption, void (TMailForm::*run)(), QKeySequence key = {}) {
        auto* action = new QAction(Q(caption), AttachView);
        action->setShortcut(key);
        // With a widget shortcut context, Insert and Delete act only while the attachment list has
        // focus.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, run] { (form_.get()->*run)(); });
        AttachView->addAction(action);
        return action;
    };
    openItem_ = item("&Öppna", &TMailForm::OpenAttachment);
    printItem_ = item("&Skriv ut...", &TMailForm::PrintAttachment);
    item("&Lägg till...", &TMailForm::AttachBtnClick, QKeySequence(Qt::Key_Insert));
    removeItem_ = item("&Tag bort", &TMailForm::RemoveAttachments, QKeySequence::Delete);
    // Open, print and remove start disabled, while the add item is always enabled. The form
    // enables them again on selection changes.
    setAttachmentItemsEnabled(false);
    connect(AttachView, &QListWidget::itemSelectionChanged, this,
            [this] { form_->AttachmentSelectionChanged(); });
}

void TfrmSendMail::ConnectSender() {
    TSendMail::TEvents e;
    // The handlers capture the form's raw pointer. The form lives as long as the window, and the
    // sender is reset in the destructor.
    TMailForm* f = form_.get();
    e.OnProgress = [f](int percent) { f->OnProgress(percent); };
    e.OnResponse = [f](const std::string& reply) { f->OnResponse(reply); };
    e.OnSmtpError = [f](const std::string& reply) { f->OnSmtpError(reply); };
    e.OnSuccess = [f] { f->OnSuccess(); };
    e.OnAborted = [f] { f->OnAborted(); };
    e.OnError = [f](const std::string& reason) { f->OnError(reason); };
    e.OnAttachmentFailed = [f](const std::filesystem::path& file) { f->OnAttachmentFailed(file); };
    e.OnConnectionLost = [f] { f->OnConnectionLost(); };
    e.OnHostUnreachable = [f] { f->OnHostUnreachable(); };
    sendMail_->SetEvents(std::move(e));
}

void TfrmSendMail::OpenFromEditor() {
    mail_.MailOrigin = MailFromCabrillo;
    // A visible window is only raised and reactivated; otherwise the window runs modally until
    // closed.
    if (isVisible()) {
        form_->FormActivate();
        raise();
        activateWindow();
        return;
    }
    exec();
}

void TfrmSendMail::OpenFromMenu() {
    // Modeless, unlike OpenFromEditor's exec.
    show();
    raise();
    activateWindow();
}

void TfrmSendMail::OpenWithText(std::string_view text) {
    OpenFromMenu();
    form_->ShowWithText(text);
}

void TfrmSendMail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs before FormActivate on each show.
    form_->FormShow();
    form_->FormActivate();
}

void TfrmSendMail::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only gaining activation counts, not losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        form_->FormActivate();
}

void TfrmSendMail::done(int result) {
    // Runs for accept and reject alike, before the dialog closes.
    form_->FormClose();
    QDialog::done(result);
}

std::string TfrmSendMail::text(MailField field) const {
    // at() throws std::out_of_range for a field without a box. The fields in the three arrays and
    // SubjectEdit each have one.
    return boxes_.at(field)->text().toStdString();
}

void TfrmSendMail::setText(MailField field, std::string_view text) {
    boxes_.at(field)->setText(Q(text));
}

void TfrmSendMail::setFocus(MailField field) {
    boxes_.at(field)->setFocus();
}

bool TfrmSendMail::autentChecked() const {
    return cbxAutent->isChecked();
}

void TfrmSendMail::setAutentChecked(bool on) {
    cbxAutent->setChecked(on);
}

void TfrmSendMail::setAutInfoEnabled(bool on) {
    PanelAutInfo->setEnabled(on);
}

void TfrmSendMail::setAutInfoShown(bool shown) {
    autInfoRow_->setVisible(shown);
    // The toolbar height, the button caption and its checked state all follow the second row, so
    // the form can show or hide it with this one call.
    toolBar_->setFixedHeight(shown ? 60 : 29);
    PanelAutInfo->setText(shown ? QStringLiteral("Göm") : QStringLiteral("Visa info"));
    PanelAutInfo->setChecked(shown);
}

std::string TfrmSendMail::memo() const {
    QString text = Memo1->toPlainText();
    // The edit holds bare newlines, and callers get CRLF line ends. setMemo undoes this, so
    // "a\r\nb" shows as two lines and reads back unchanged.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toStdString();
}

void TfrmSendMail::setMemo(std::string_view text) {
    QString t = Q(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(t);
}

void TfrmSendMail::setAttachRowVisible(bool visible) {
    attachRow_->setVisible(visible);
}

void TfrmSendMail::addAttachment(std::string_view name) {
    AttachView->addItem(Q(name));
}

void TfrmSendMail::removeAttachment(int index) {
    // takeItem returns null for an index out of range, and deleting null does nothing.
    delete AttachView->takeItem(index);
}

void TfrmSendMail::clearAttachments() {
    AttachView->clear();
}

std::vector<int> TfrmSendMail::selectedAttachments() const {
    std::vector<int> rows;
    for (const QModelIndex& index : AttachView->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // Selected indexes come in no set order, so callers get them ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmSendMail::fitAttachRow() {
    const auto needsScrollBar = [this] {
        AttachView->doItemsLayout();
        return AttachView->verticalScrollBar()->maximum() > 0;
    };
    // Trace: starting at 28, a list that still scrolls grows the row to 52, then to 76. 76 is over
    // the limit of 59, so the row stops at three item rows high.
    while (needsScrollBar() && attachRow_->height() <= AttachRowLimit)
        attachRow_->setFixedHeight(attachRow_->height() + AttachRowHeight);
}

void TfrmSendMail::setAttachmentItemsEnabled(bool on) {
    for (QAction* a : {openItem_, printItem_, removeItem_})
        a->setEnabled(on);
}

void TfrmSendMail::addStatus(std::string_view line) {
    StatusList->addItem(Q(line));
    // Keeps the newest status line in view.
    StatusList->scrollToBottom();
}

void TfrmSendMail::clearStatus() {
    StatusList->clear();
}

void TfrmSendMail::setProgress(int percent) {
    ProgressBar1->setValue(percent);
}

void TfrmSendMail::setBusy(bool busy) {
    // Abort and Send are always in opposite states.
    AbortBtn->setEnabled(busy);
    SendBtn->setEnabled(!busy);
}

std::vector<std::string> TfrmSendMail::chooseAttachments(const std::string& folder,
                                                         std::string_view title,
                                                         std::string_view filter) {
    QFileDialog dialog(this, Q(title), Q(folder));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(QtNameFilters(filter));
    std::vector<std::string> files;
    // A cancelled dialog returns an empty list.
    if (dialog.exec() == QDialog::Accepted)
        for (const QString& file : dialog.selectedFiles())
            files.push_back(file.toStdString());
    return files;
}

void TfrmSendMail::openFile(const std::string& path) {
    // Opens the file with the desktop's default application.
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void TfrmSendMail::printFile(const std::string& path) {
    // Starts `lp` with the path and does not wait for it.
    QProcess::startDetached(QStringLiteral("lp"), {Q(path)});
}

MailPlacement TfrmSendMail::placement() const {
    // Top, left, width, height, in the same order as WindowPlacement.
    return {y(), x(), width(), height()};
}

} // namespace tarvo
