/*
 * Builds the voice keyer window in code, sends each operator action to a TVoiceKeyer, and lets
 * that keyer drive the widgets through the VoiceKeyerView setters here. The constructor only lays
 * out widgets. Bind must follow: it wires every signal to the keyer, adds the status bar menu's
 * two actions, starts the tick timer and calls FormCreate last. Sliders and the format list are
 * wired to signals that also fire on programmatic changes, so their setters block signals. Check
 * boxes, buttons and slot edits use signals that fire only on user input, so values the keyer
 * writes are not reported back to it. Activation, show and close reach the keyer only once it is
 * bound.
 */
#include "audio/TfrmVoiceKeyer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Clicks on the status bar beyond this reach the volume tool.
constexpr int VolumeToolX = 612;
// Period of the timer Bind starts; each timeout calls the keyer's Tick, so it runs ten times a
// second.
constexpr int TickMs = 100;

// Converts with an explicit length, so the view need not be null-terminated; its bytes are read as
// UTF-8.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds one vertical level slider over 0..MaxLevel. PageUp, PageDown and groove clicks step by a
// twentieth of the range, using integer division, so a MaxLevel not divisible by 20 drops the
// remainder. The hint is used both as the tooltip and as the accessible name.
QSlider* LevelSlider(const char* name, const char* hint, QWidget* parent) {
    auto* slider = new QSlider(Qt::Vertical, parent);
    slider->setObjectName(name);
    slider->setRange(0, MaxLevel);
    slider->setPageStep(MaxLevel / 20);
    // Position 0 at the top is full volume.
    slider->setInvertedAppearance(true);
    slider->setToolTip(QString::fromUtf8(hint));
    slider->setAccessibleName(QString::fromUtf8(hint));
    return slider;
}

} // namespace

// Puts the slots on the left, where they take the spare width, and the recorder above the levels
// on the right. The two tick boxes and the status bar go below. Qt::Window makes this a top-level
// window even when it has a parent. No signal is connected here, so the controls do nothing until
// Bind.
TfrmVoiceKeyer::TfrmVoiceKeyer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmVoiceKeyer");
    setWindowTitle(QStringLiteral("Tarvo VoiceKeyer"));

    auto* top = new QHBoxLayout;
    top->addWidget(BuildSlots(), 1);
    auto* right = new QVBoxLayout;
    right->addWidget(BuildRecorder());
    right->addWidget(BuildLevels(), 1);
    top->addLayout(right);

    cbxVKEnabled_ = new QCheckBox(
        QStringLiteral("Kryssa här om du vill använda Voice Keyer när SSB mode är valt"), this);
    cbxVKEnabled_->setObjectName("cbxVKEnabled");
    cbxVKPTT_ =
        new QCheckBox(QStringLiteral("Använd PTT styrning via LPT-porten med Voice Keyer"), this);
    cbxVKPTT_->setObjectName("cbxVKPTT");

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar1");
    statusBar_->setSizeGripEnabled(false);
    // Presses on the status bar go through eventFilter, which sends some of them to the volume
    // tool.
    statusBar_->installEventFilter(this);
    // The menu stays empty until Bind adds its two actions.
    statusMenu_ = new QMenu(this);
    statusMenu_->setObjectName("PopupMenu1");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(cbxVKEnabled_);
    layout->addWidget(cbxVKPTT_);
    layout->addWidget(statusBar_);
    resize(720, 460);
}

// Each slot gets grid row n-1, holding its play button, file name edit and browse button. For n =
// 1 the key is "F1" and the names are "SpeedButton1", "btnF1" and "btnF1Button". For n = 4 the
// browse button is named "btnf4Button", because it copies the edit's name.
QWidget* TfrmVoiceKeyer::BuildSlots() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    for (int n = 1; n <= VoiceSlots; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        const QString key = QStringLiteral("F%1").arg(n);
        playButtons_[i] = new QPushButton(key, box);
        playButtons_[i]->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        playButtons_[i]->setAccessibleName(QStringLiteral("Spela upp %1").arg(key));
        slots_[i] = new QLineEdit(box);
        // The fourth slot has always been spelt so.
        slots_[i]->setObjectName(n == 4 ? QStringLiteral("btnf4")
                                        : QStringLiteral("btnF%1").arg(n));
        slots_[i]->setAccessibleName(QStringLiteral("Ljudfil för %1").arg(key));
        slotButtons_[i] = new QToolButton(box);
        slotButtons_[i]->setObjectName(slots_[i]->objectName() + QStringLiteral("Button"));
        slotButtons_[i]->setText(QStringLiteral("…"));
        slotButtons_[i]->setAccessibleName(QStringLiteral("Välj ljudfil för %1").arg(key));
        grid->addWidget(playButtons_[i], n - 1, 0);
        grid->addWidget(slots_[i], n - 1, 1);
        grid->addWidget(slotButtons_[i], n - 1, 2);
    }
    return box;
}

// Stacks the file chooser and its label, the format list, the four transport buttons in one row,
// and a 0–100 level bar beside the time label. setLevel feeds the bar a percentage and setPosition
// sets the time text.
QWidget* TfrmVoiceKeyer::BuildRecorder() {
    auto* box = new QWidget(this);
    btnSelectFile_ =
        new QPushButton(QStringLiteral("Välj Ljudfil för om- eller nyinspelning"), box);
    btnSelectFile_->setObjectName("btnSelectFile");
    lblWaveFile_ = new QLabel(box);
    lblWaveFile_->setObjectName("lblWaveFile");
    lblWaveFile_->setAccessibleName(QStringLiteral("Vald ljudfil"));
    Format_ = new QComboBox(box);
    Format_->setObjectName("Format");
    Format_->setAccessibleName(QStringLiteral("Inspelningsformat"));
    btnRecord_ = new QPushButton(QStringLiteral("Spela in"), box);
    btnRecord_->setObjectName("btnRecord");
    btnPlay_ = new QPushButton(QStringLiteral("Spela upp"), box);
    btnPlay_->setObjectName("btnPlay");
    btnPause_ = new QPushButton(QStringLiteral("Paus"), box);
    btnPause_->setObjectName("btnPause");
    btnStop_ = new QPushButton(QStringLiteral("Stop"), box);
    btnStop_->setObjectName("btnStop");
    AudioLevel_ = new QProgressBar(box);
    AudioLevel_->setObjectName("AudioLevel");
    AudioLevel_->setAccessibleName(QStringLiteral("Ljudnivå"));
    AudioLevel_->setRange(0, 100);
    AudioLevel_->setValue(0);
    AudioLevel_->setTextVisible(false);
    Position_ = new QLabel(box);
    Position_->setObjectName("Position");
    Position_->setAccessibleName(QStringLiteral("Tid"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnRecord_, btnPlay_, btnPause_, btnStop_})
        buttons->addWidget(b);
    auto* time = new QHBoxLayout;
    time->addWidget(AudioLevel_, 1);
    time->addWidget(new QLabel(QStringLiteral("Tid:"), box));
    time->addWidget(Position_);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(btnSelectFile_);
    layout->addWidget(lblWaveFile_);
    layout->addWidget(Format_);
    layout->addLayout(buttons);
    layout->addLayout(time);
    return box;
}

// Puts the record slider in column 0 and the play slider in column 1. The "Max" label spans both
// columns above them, because position 0 of the inverted sliders is drawn at the top.
QWidget* TfrmVoiceKeyer::BuildLevels() {
    auto* group = new QGroupBox(QStringLiteral("Ljudinställningar"), this);
    trcbRecordLevel_ = LevelSlider("trcbRecordLevel", "Ställ in inspelningsnivå", group);
    trcbPlayLevel_ = LevelSlider("trcbPlayLevel", "Ställ in avspelningsnivå", group);
    btnRecMixer_ = new QPushButton(QStringLiteral("Inspeln. Mixer"), group);
    btnRecMixer_->setObjectName("btnRecMixer");
    btnPlayMixer_ = new QPushButton(QStringLiteral("Uppspeln. Mixer "), group);
    btnPlayMixer_->setObjectName("btnPlayMixer");
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Max"), group), 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(trcbRecordLevel_, 1, 0, Qt::AlignHCenter);
    grid->addWidget(trcbPlayLevel_, 1, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Mic in"), group), 2, 0, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Audio ut"), group), 2, 1, Qt::AlignHCenter);
    grid->addWidget(btnRecMixer_, 3, 0);
    grid->addWidget(btnPlayMixer_, 3, 1);
    return group;
}

// Stores the keyer and connects every control to it. Each lambda captures the slot number or a
// fixed enum, so the keyer learns which control fired. Call it once: a second call would connect
// everything twice and add two more menu actions. FormCreate runs only after every control is
// wired and the tick is running.
void TfrmVoiceKeyer::Bind(TVoiceKeyer& keyer) {
    keyer_ = &keyer;
    for (int n = 1; n <= VoiceSlots; ++n) {
        connect(playButton(n), &QPushButton::clicked, this,
                [this, n] { keyer_->SpeedButtonClick(n); });
        // textEdited, unlike textChanged, is not emitted by the setText in setSlot, so only typing
        // reaches SlotEdited.
        connect(slot(n), &QLineEdit::textEdited, this,
                [this, n](const QString& text) { keyer_->SlotEdited(n, text.toStdString()); });
        connect(slotButton(n), &QToolButton::clicked, this,
                [this, n] { keyer_->SlotButtonClick(n); });
    }
    connect(btnSelectFile_, &QPushButton::clicked, this, [this] { keyer_->btnSelectFileClick(); });
    connect(btnRecord_, &QPushButton::clicked, this, [this] { keyer_->btnRecordClick(); });
    connect(btnPlay_, &QPushButton::clicked, this, [this] { keyer_->btnPlayClick(); });
    connect(btnPause_, &QPushButton::clicked, this, [this] { keyer_->btnPauseClick(); });
    connect(btnStop_, &QPushButton::clicked, this, [this] { keyer_->btnStopClick(); });
    // currentIndexChanged also fires on programmatic changes, so setFormats blocks it while it
    // rebuilds the list.
    connect(Format_, &QComboBox::currentIndexChanged, this,
            [this](int index) { keyer_->FormatChange(index); });
    // clicked fires on the operator's click but not on setChecked, so the keyer's own setChecked
    // calls are not echoed back to it.
    connect(cbxVKEnabled_, &QCheckBox::clicked, this,
            [this](bool on) { keyer_->CheckBoxClick(VKBox::cbxVKEnabled, on); });
    connect(cbxVKPTT_, &QCheckBox::clicked, this,
            [this](bool on) { keyer_->CheckBoxClick(VKBox::cbxVKPTT, on); });
    // valueChanged fires on programmatic changes too, so setSlider blocks it.
    connect(trcbRecordLevel_, &QSlider::valueChanged, this,
            [this](int p) { keyer_->SliderChange(VKSlider::trcbRecordLevel, p); });
    connect(trcbPlayLevel_, &QSlider::valueChanged, this,
            [this](int p) { keyer_->SliderChange(VKSlider::trcbPlayLevel, p); });
    connect(btnRecMixer_, &QPushButton::clicked, this,
            [this] { keyer_->OpenVolumeTool(VolumePage::Recording); });
    connect(btnPlayMixer_, &QPushButton::clicked, this,
            [this] { keyer_->OpenVolumeTool(VolumePage::Playback); });
    // These are the only actions the status menu gets.
    connect(statusMenu_->addAction(QStringLiteral("Ställ Inspelningsnivå")), &QAction::triggered,
            this, [this] { keyer_->OpenVolumeTool(VolumePage::Recording); });
    connect(statusMenu_->addAction(QStringLiteral("Ställ Avspelningsnivå")), &QAction::triggered,
            this, [this] { keyer_->OpenVolumeTool(VolumePage::Playback); });
    connect(&tick_, &QTimer::timeout, this, [this] { keyer_->Tick(); });
    tick_.start(TickMs);
    keyer.FormCreate();
}

// Format is a combo box, not a button, so it gives null here; callers must handle it separately,
// as setEnabled does.
QPushButton* TfrmVoiceKeyer::button(VKControl c) const {
    switch (c) {
    case VKControl::btnSelectFile:
        return btnSelectFile_;
    case VKControl::btnRecord:
        return btnRecord_;
    case VKControl::btnPlay:
        return btnPlay_;
    case VKControl::btnPause:
        return btnPause_;
    case VKControl::btnStop:
        return btnStop_;
    case VKControl::Format:
        break;
    }
    return nullptr;
}

QSlider* TfrmVoiceKeyer::slider(VKSlider s) const {
    return s == VKSlider::trcbRecordLevel ? trcbRecordLevel_ : trcbPlayLevel_;
}

QCheckBox* TfrmVoiceKeyer::checkBox(VKBox b) const {
    return b == VKBox::cbxVKEnabled ? cbxVKEnabled_ : cbxVKPTT_;
}

void TfrmVoiceKeyer::setEnabled(VKControl control, bool on) {
    // Format is tested first because button() returns null for it.
    if (control == VKControl::Format)
        Format_->setEnabled(on);
    else
        button(control)->setEnabled(on);
}

// Switches all slot play buttons together and leaves the slot edits and browse buttons unchanged.
void TfrmVoiceKeyer::setPlayButtonsEnabled(bool on) {
    for (QPushButton* b : playButtons_)
        b->setEnabled(on);
}

void TfrmVoiceKeyer::setPauseCaption(std::string_view caption) {
    btnPause_->setText(Q(caption));
}

void TfrmVoiceKeyer::setWaveFile(std::string_view text) {
    lblWaveFile_->setText(Q(text));
}

void TfrmVoiceKeyer::setSlot(int n, std::string_view text) {
    slot(n)->setText(Q(text));
}

void TfrmVoiceKeyer::setChecked(VKBox box, bool on) {
    checkBox(box)->setChecked(on);
}

void TfrmVoiceKeyer::setFormats(const std::vector<std::string>& captions, int index) {
    // The blocker covers clear(), which would otherwise report index -1. It also covers the first
    // addItem, which makes item 0 current, and the final setCurrentIndex. So rebuilding the list
    // does not call FormatChange. An index of -1 leaves nothing selected.
    const QSignalBlocker quiet(Format_);
    Format_->clear();
    for (const std::string& caption : captions)
        Format_->addItem(Q(caption));
    Format_->setCurrentIndex(index);
}

void TfrmVoiceKeyer::setLevel(int percent) {
    // QProgressBar ignores values outside 0..100 and keeps its previous value.
    AudioLevel_->setValue(percent);
}

void TfrmVoiceKeyer::setPosition(std::string_view text) {
    Position_->setText(Q(text));
}

void TfrmVoiceKeyer::setSlider(VKSlider s, int position) {
    // Taking the mixer's value is no move of the operator's.
    const QSignalBlocker quiet(slider(s));
    // QSlider clamps out-of-range positions to 0..MaxLevel.
    slider(s)->setValue(position);
}

void TfrmVoiceKeyer::setSliderEnabled(VKSlider s, bool on) {
    slider(s)->setEnabled(on);
}

// The hint is set on both mixer buttons and on the status bar whether on is true or false. The
// menu's enabled state also decides whether eventFilter claims status bar presses.
void TfrmVoiceKeyer::setVolumeToolAvailable(bool on, std::string_view hint) {
    for (QPushButton* b : {btnRecMixer_, btnPlayMixer_}) {
        b->setEnabled(on);
        b->setToolTip(Q(hint));
    }
    statusBar_->setToolTip(Q(hint));
    statusMenu_->setEnabled(on);
}

// Every activation of the window is reported to the keyer before the base class handles it.
// Activations before Bind pass on without it.
bool TfrmVoiceKeyer::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && keyer_ != nullptr)
        keyer_->FormActivate();
    return QWidget::event(event);
}

// Claims only presses to the right of VolumeToolX while the menu is enabled. A left press opens
// the default volume page, a right press pops up the menu at the cursor, and other buttons are
// swallowed. Example: a left press at x = 700 opens the tool. A press at x = 600, or any press
// while the tool is unavailable, goes on to the status bar.
bool TfrmVoiceKeyer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusBar_ && event->type() == QEvent::MouseButtonPress && keyer_ != nullptr) {
        // MouseButtonPress events arrive as QMouseEvent, which the static_cast relies on.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->position().x() > VolumeToolX && statusMenu_->isEnabled()) {
            if (mouse->button() == Qt::LeftButton)
                keyer_->OpenVolumeTool(VolumePage::Default);
            else if (mouse->button() == Qt::RightButton)
                statusMenu_->popup(mouse->globalPosition().toPoint());
            // Returning true keeps the status bar from also handling the press.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmVoiceKeyer::showEvent(QShowEvent* event) {
    // The keyer shows its settings before the base class handles the show.
    if (keyer_ != nullptr)
        keyer_->ShowSettings();
    QWidget::showEvent(event);
}

void TfrmVoiceKeyer::closeEvent(QCloseEvent* event) {
    // The keyer's close query runs, but the event is accepted in every case, so this handler never
    // refuses a close.
    if (keyer_ != nullptr)
        keyer_->FormCloseQuery();
    event->accept();
}

} // namespace tarvo
