/*
 * The Qt view of the Cabrillo editor: a plain-text editor with buttons, a font-size box and two
 * status labels, each user action forwarded to the TCabrilloEditor given by setLogic, and each
 * CabrilloEditorView call from that logic carried out on the widgets. Long texts load in two
 * parts: setLines shows the first FirstLines lines at once and keeps the rest, the viewport's
 * first paint starts a zero-interval timer, and FillStep appends StepLines lines per timeout until
 * none remain. lines() and printText finish the fill first, so they always work on the whole text.
 */
#include "export/TfrmCabrillo.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <span>

namespace tarvo {

namespace {

// The bytes are read as UTF-8 with an explicit length, since a string_view need not end in a null.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

constexpr int StartFontSize = 8;
// Lines shown at once, more than the editor shows at its start size; the rest follow in
// steps of about a millisecond's work each.
constexpr std::size_t FirstLines = 100;
constexpr std::size_t StepLines = 100;

// Lines are joined with '\n' and no trailing newline, so each becomes one block of the document;
// an empty span gives an empty string.
QString JoinedLines(std::span<const std::string> lines) {
    QStringList joined;
    joined.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        joined << Q(line);
    return joined.join('\n');
}

} // namespace

TfrmCabrillo::TfrmCabrillo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmCabrillo");
    setWindowTitle(QStringLiteral("Cabrillo Import"));
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const auto button = [this, bar](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    QPushButton* close = button("btnClose", "Stäng");
    btnMail_ = button("btnMail", "Skicka Mail");
    QPushButton* print = button("PrintBtn", "Skriv ut");
    QPushButton* save = button("SaveBtn", "Spara som");
    bar->addWidget(new QLabel(QStringLiteral("Typsnitt storlek"), this));
    fontSize_ = new QSpinBox(this);
    fontSize_->setObjectName("FontSize");
    fontSize_->setRange(1, 72);
    fontSize_->setValue(StartFontSize);
    bar->addWidget(fontSize_);
    bar->addStretch(1);
    layout->addLayout(bar);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("RxRichEdit1");
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(QStringLiteral("Courier New"));
    // Courier New is asked for by name; the style hint picks another monospace font where it is
    // not installed.
    font.setStyleHint(QFont::Monospace);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPointSize(StartFontSize);
    text_->setFont(font);
    layout->addWidget(text_, 1);

    auto* statusBar = new QHBoxLayout;
    position_ = new QLabel(this);
    position_->setObjectName("StatusBar1Panel0");
    modified_ = new QLabel(this);
    modified_->setObjectName("StatusBar1Panel1");
    statusBar->addWidget(position_);
    statusBar->addWidget(modified_);
    statusBar->addStretch(1);
    layout->addLayout(statusBar);

    fill_ = new QTimer(this);
    // A zero interval makes the timer fire whenever the event queue is empty, so each step runs
    // between other events.
    fill_->setInterval(0);
    connect(fill_, &QTimer::timeout, this, [this] { FillStep(); });
    // Paint events go to the editor's viewport, not the editor, so the filter is put there.
    text_->viewport()->installEventFilter(this);

    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // These handlers dereference logic_, so setLogic must have been called before any button, the
    // font box or a text change can fire them.
    connect(save, &QPushButton::clicked, this, [this] { logic_->SaveBtnClick(); });
    connect(print, &QPushButton::clicked, this, [this] { logic_->PrintBtnClick(); });
    connect(btnMail_, &QPushButton::clicked, this, [this] {
        if (onMail)
            onMail();
    });
    connect(fontSize_, &QSpinBox::valueChanged, this,
            [this](int size) { logic_->FontSizeChange(size); });
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, [this] { CaretMoved(); });
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        // The logic gets the line count and the modified flag on each change, then the caret
        // position, since an edit also moves it.
        logic_->TextChanged(text_->blockCount(), text_->document()->isModified());
        CaretMoved();
    });
}

void TfrmCabrillo::CaretMoved() {
    const QTextCursor cursor = text_->textCursor();
    // Both are zero-based: the block is the line, positionInBlock the column.
    logic_->CaretMoved(cursor.blockNumber(), cursor.positionInBlock());
}

void TfrmCabrillo::showEditor() {
    show();
    raise();
}

void TfrmCabrillo::closeEditor() {
    close();
}

void TfrmCabrillo::setCaption(std::string_view caption) {
    setWindowTitle(Q(caption));
}

std::string TfrmCabrillo::caption() const {
    return windowTitle().toStdString();
}

void TfrmCabrillo::setLines(const std::vector<std::string>& lines) {
    fill_->stop();
    // A fill still running for an earlier text is dropped before the new text replaces it.
    fillAfterPaint_ = false;
    unfilled_.clear();
    const std::size_t first = std::min(lines.size(), FirstLines);
    // With 250 lines, 100 are shown now and 150 are kept for the fill; 100 or fewer are shown
    // whole and the method returns.
    text_->setPlainText(JoinedLines(std::span(lines).first(first)));
    if (first == lines.size())
        return;
    // Kept as they are: each is made a Qt string only when its step comes.
    unfilled_.assign(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    filledTo_ = 0;
    // The appended lines are the text as given: no undo step and no change to save.
    text_->document()->setUndoRedoEnabled(false);
    fillAfterPaint_ = true;
}

bool TfrmCabrillo::eventFilter(QObject* watched, QEvent* event) {
    // The rest of the lines follow once the first are on the screen, not before; reading
    // the text may have taken them already.
    if (event->type() == QEvent::Paint && fillAfterPaint_) {
        fillAfterPaint_ = false;
        if (!unfilled_.empty())
            fill_->start();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCabrillo::FillStep() const {
    const std::size_t count = std::min(unfilled_.size() - filledTo_, StepLines);
    QTextDocument* document = text_->document();
    // The modified flag is saved and put back, so appended lines never mark the text as changed.
    const bool modified = document->isModified();
    {
        // Blocked signals keep textChanged and cursorPositionChanged from reporting every step to
        // the logic.
        const QSignalBlocker quiet(text_);
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        // The leading newline starts the first appended line on a block of its own after the
        // current last line.
        end.insertText('\n' + JoinedLines(std::span(unfilled_).subspan(filledTo_, count)));
        document->setModified(modified);
    }
    // With 150 kept lines, the first step appends 100 and the second the last 50, which stops the
    // timer.
    filledTo_ += count;
    if (filledTo_ == unfilled_.size()) {
        fill_->stop();
        // Clearing the store ends FinishFill's loop and makes a later eventFilter paint skip the
        // timer; undo comes back on only now.
        unfilled_.clear();
        document->setUndoRedoEnabled(true);
    }
}

void TfrmCabrillo::FinishFill() const {
    // Runs all remaining steps at once; does nothing when no fill is pending.
    while (!unfilled_.empty())
        FillStep();
}

std::vector<std::string> TfrmCabrillo::lines() const {
    FinishFill();
    std::vector<std::string> all;
    // Each document block is one line, so the vector has one string per line, including lines the
    // user added.
    for (QTextBlock b = text_->document()->begin(); b.isValid(); b = b.next())
        all.push_back(b.text().toStdString());
    return all;
}

void TfrmCabrillo::setModified(bool on) {
    text_->document()->setModified(on);
}

void TfrmCabrillo::setStatusText(int panel, std::string_view text) {
    status(panel)->setText(Q(text));
}

void TfrmCabrillo::setMailEnabled(bool on) {
    btnMail_->setEnabled(on);
}

void TfrmCabrillo::setFontSize(int size) {
    QFont font = text_->font();
    font.setPointSize(size);
    text_->setFont(font);
}

void TfrmCabrillo::focusText() {
    text_->setFocus();
}

bool TfrmCabrillo::printText(std::string_view title) {
    QPrinter printer;
    printer.setDocName(Q(title));
    QPrintDialog dialog(&printer, this);
    // A cancelled dialog returns false and leaves any pending fill as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    FinishFill();
    text_->print(&printer);
    return true;
}

std::string TfrmCabrillo::askText(std::string_view caption, std::string_view prompt,
                                  std::string_view text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(this, Q(caption), Q(prompt), QLineEdit::Normal, Q(text), &ok);
    // Cancelling returns the given text, so the caller gets the same result for a cancel as for an
    // unchanged answer.
    return ok ? answer.toStdString() : std::string(text);
}

void TfrmCabrillo::closeEvent(QCloseEvent* event) {
    // onClosed runs for the Close button, the window's close box and closeEditor alike, since all
    // of them pass through closeEvent.
    if (onClosed)
        onClosed();
    QWidget::closeEvent(event);
}

} // namespace tarvo
