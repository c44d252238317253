/*
 * Builds the recorder window and wires each widget to a TAudioRecorder, which in turn drives the
 * widgets through named setters. Named files each control in controls_ under its object name;
 * setText, setEnabled, setChecked, setItems and setSlider look it up with at, so an unknown name
 * throws std::out_of_range. Every handler checks logic_, since setLogic comes after construction.
 * While the logic runs the timers, Timer1 ticks it every second and the scope timer every 100 ms
 * advances the position and redraws the oscilloscope; the grid shows the logic's rows through the
 * read-only TLiveAudioModel.
 */
#include "audio/TfrmAudio.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <tuple>

namespace tarvo {

namespace {

QString Q(std::string_view s) {
    // The length is passed, so views that are not null-terminated convert whole.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Header order; the values array in data must list a row's fields in the same order.
constexpr std::array<const char*, 7> Columns = {"Datum",  "Start",    "End",     "FileName",
                                                "Length", "FilePath", "FileSize"};

} // namespace

void TLiveAudioModel::SetRows(std::vector<TLiveAudioRow> rows) {
    // A full reset: views re-read every row and lose their current index.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

const TLiveAudioRow* TLiveAudioModel::Row(int row) const {
    // -1, from an invalid index, and any row past the end give null.
    return row < 0 || row >= rowCount() ? nullptr : &rows_[static_cast<std::size_t>(row)];
}

int TLiveAudioModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TLiveAudioModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(Columns.size());
}

QVariant TLiveAudioModel::data(const QModelIndex& index, int role) const {
    const TLiveAudioRow* r = index.isValid() ? Row(index.row()) : nullptr;
    if (r == nullptr || role != Qt::DisplayRole)
        return {};
    const std::string* values[] = {&r->Datum,  &r->Start,    &r->End,     &r->FileName,
                                   &r->Length, &r->FilePath, &r->FileSize};
    // Valid indexes of this model keep the column inside the seven entries.
    return Q(*values[index.column()]);
}

QVariant TLiveAudioModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(Columns.size()))
        return {};
    return QString::fromLatin1(Columns[static_cast<std::size_t>(section)]);
}

TScopeView::TScopeView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 80);
    setAccessibleName(QStringLiteral("Oscilloskop"));
}

void TScopeView::SetSamples(TAudioRecorder::TScope scope) {
    scope_ = std::move(scope);
    update();
}

void TScopeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(Qt::green);
    // Only the first channel is drawn; a channel count of zero is treated as one.
    const int channels = std::max(scope_.Channels, 1);
    const std::size_t frames = scope_.Samples.size() / static_cast<std::size_t>(channels);
    const int mid = height() / 2;
    // Fewer than two frames cannot make a trace, so a flat line is drawn instead.
    if (frames < 2) {
        p.drawLine(0, mid, width(), mid);
        return;
    }
    QPolygon trace;
    for (int x = 0; x < width(); ++x) {
        // x spreads over all frames: with 240 pixels and 800 frames, x = 0 maps to frame 0 and x =
        // 239 to frame 799.
        const std::size_t frame = static_cast<std::size_t>(x) * (frames - 1) /
                                  static_cast<std::size_t>(std::max(width() - 1, 1));
        const int sample = scope_.Samples[frame * static_cast<std::size_t>(channels)];
        // Full scale reaches half the height: at height 80, sample 16384 sits at 40 - 20 = 20.
        trace << QPoint(x, mid - sample * (height() / 2) / 32768);
    }
    p.drawPolyline(trace);
}

template <class T> T* TfrmAudio::Named(T* widget, const char* name) {
    // A second widget with the same name replaces the first in controls_.
    widget->setObjectName(QString::fromLatin1(name));
    controls_[name] = widget;
    return widget;
}

TfrmAudio::TfrmAudio(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmAudio");
    setWindowTitle(QStringLiteral("Tarvo Audio recorder"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildButtons());
    scope_ = new TScopeView(this);
    left->addWidget(scope_);
    auto* position = Named(new QSlider(Qt::Horizontal, this), "tbPosition");
    position->setAccessibleName(QStringLiteral("Position"));
    // Only the operator's moves seek; the player's progress is set without a signal.
    connect(position, &QSlider::sliderMoved, this, [this](int frame) {
        if (logic_ != nullptr)
            logic_->tbPositionChange(frame);
    });
    left->addWidget(position);
    auto* steps = Named(new QListWidget(this), "lbSteps");
    steps->setAccessibleName(QStringLiteral("Omvandling"));
    steps->setMaximumHeight(70);
    left->addWidget(steps);
    top->addLayout(left, 1);
    mixerPanel_ = BuildMixerPanel();
    // Hidden until the VisaMixer box is ticked.
    mixerPanel_->setVisible(false);
    top->addWidget(mixerPanel_);
    layout->addLayout(top);
    BuildGrid();
    layout->addWidget(grid_, 1);
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    // Three panels, the last one stretching; setStatus picks them by index 0 to 2.
    for (int i = 0; i < 3; ++i) {
        status_.push_back(new QLabel(bar));
        bar->addWidget(status_.back(), i == 2 ? 1 : 0);
    }
    layout->addWidget(bar);
    resize(640, 480);

    // Both timers run only between setTimerRunning(true) and setTimerRunning(false).
    Timer1_.setInterval(1000);
    connect(&Timer1_, &QTimer::timeout, this, [this] {
        if (logic_ != nullptr)
            logic_->Timer1Timer();
    });
    scopeTimer_.setInterval(100);
    connect(&scopeTimer_, &QTimer::timeout, this, [this] {
        if (logic_ == nullptr)
            return;
        logic_->PositionTick();
        scope_->SetSamples(logic_->Scope());
    });
}

QWidget* TfrmAudio::BuildButtons() {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    // Each button's object name, caption and the logic method it calls.
    const std::tuple<const char*, const char*, std::function<void(TAudioRecorder&)>> buttons[] = {
        {"btnRecord", "Spela in", [](TAudioRecorder& l) { l.btnRecordClick(); }},
        {"btnStop", "Stop", [](TAudioRecorder& l) { l.btnStopClick(); }},
        {"btnPlay", "Spela upp", [](TAudioRecorder& l) { l.btnPlayClick(); }},
        {"btnFormat", "Format", [](TAudioRecorder& l) { l.btnFormatClick(); }},
    };
    for (const auto& [name, caption, click] : buttons) {
        auto* b = Named(new QPushButton(QString::fromUtf8(caption), row), name);
        // click is copied in, since the array ends with this function.
        connect(b, &QPushButton::clicked, this, [this, f = click] {
            if (logic_ != nullptr)
                f(*logic_);
        });
        h->addWidget(b);
    }
    auto* mute = Named(new QCheckBox(QStringLiteral("Mute Mic"), row), "cbMuteMic");
    connect(mute, &QCheckBox::clicked, this, [this](bool on) {
        if (logic_ != nullptr)
            logic_->cbMuteMicClick(on);
    });
    h->addWidget(mute);
    auto* mixer = Named(new QCheckBox(QStringLiteral("VisaMixer"), row), "cbVisaMixer");
    // Showing the mixer panel stays within the window; the logic hears nothing of it.
    connect(mixer, &QCheckBox::toggled, this, [this](bool on) { mixerPanel_->setVisible(on); });
    h->addWidget(mixer);
    return row;
}

QWidget* TfrmAudio::BuildMixerPanel() {
    auto* panel = Named(new QWidget(this), "pnlMixer");
    auto* v = new QVBoxLayout(panel);
    auto* mixers = Named(new QComboBox(panel), "cbMixer");
    mixers->setAccessibleName(QStringLiteral("Mixer"));
    // activated comes only from the operator, never from setItems filling the box.
    connect(mixers, &QComboBox::activated, this, [this](int i) {
        if (logic_ != nullptr)
            logic_->cbMixerChange(i);
    });
    auto* destinations = Named(new QComboBox(panel), "cbDestination");
    destinations->setAccessibleName(QStringLiteral("Ljudkälla"));
    connect(destinations, &QComboBox::activated, this, [this](int i) {
        if (logic_ != nullptr)
            logic_->cbDestinationChange(i);
    });
    auto* volume = Named(new QSlider(Qt::Vertical, panel), "tbVolume");
    // The initial range; setSlider sets the maximum again each time it updates.
    volume->setRange(0, 65535);
    volume->setAccessibleName(QStringLiteral("Volym"));
    // valueChanged also fires on changes made in code, but setSlider blocks them, so only the
    // operator's moves reach the logic.
    connect(volume, &QSlider::valueChanged, this, [this](int v) {
        if (logic_ != nullptr)
            logic_->tbVolumeChange(v);
    });
    auto* mute = Named(new QCheckBox(QStringLiteral("Mute"), panel), "cbMute");
    connect(mute, &QCheckBox::clicked, this, [this](bool on) {
        if (logic_ != nullptr)
            logic_->cbMuteClick(on);
    });
    auto* details = Named(new QPushButton(QStringLiteral("Detaljer"), panel), "btnDetaljer");
    connect(details, &QPushButton::clicked, this, [this] {
        if (logic_ != nullptr)
            logic_->btnDetaljerClick();
    });
    v->addWidget(mixers);
    v->addWidget(destinations);
    v->addWidget(Named(new QLabel(panel), "lblChannels"));
    v->addWidget(volume, 1, Qt::AlignHCenter);
    v->addWidget(Named(new QLabel(panel), "lblVolume"));
    v->addWidget(mute);
    v->addWidget(Named(new QLabel(panel), "lblMute"));
    v->addWidget(details);
    return panel;
}

void TfrmAudio::BuildGrid() {
    model_ = new TLiveAudioModel(this);
    grid_ = Named(new QTableView(this), "DBGrid1");
    grid_->setAccessibleName(QStringLiteral("Inspelningar"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Row gives null for an index outside the rows.
        const TLiveAudioRow* row = model_->Row(index.row());
        if (logic_ != nullptr && row != nullptr)
            logic_->PlayRow(row->Record);
    });
    connect(grid_, &QTableView::customContextMenuRequested, this, &TfrmAudio::ShowPopup);
}

void TfrmAudio::ShowPopup(const QPoint& at) {
    QMenu menu(this);
    // Both actions work on the grid's current row, not on the point clicked.
    menu.addAction(QStringLiteral("Spela upp..."), this, &TfrmAudio::PlaySelectedRow);
    menu.addAction(QStringLiteral("Tag bort ljudfil..."), this, &TfrmAudio::DeleteSelectedRow);
    // exec blocks until the menu closes; the point is mapped from the viewport, whose coordinates
    // the signal carries.
    menu.exec(grid_->viewport()->mapToGlobal(at));
}

std::optional<std::size_t> TfrmAudio::SelectedRecord() const {
    const TLiveAudioRow* row = model_->Row(grid_->currentIndex().row());
    return row == nullptr ? std::nullopt : std::optional<std::size_t>(row->Record);
}

void TfrmAudio::PlaySelectedRow() {
    if (const auto record = SelectedRecord(); record && logic_ != nullptr)
        logic_->PlayRow(*record);
}

void TfrmAudio::DeleteSelectedRow() {
    if (const auto record = SelectedRecord(); record && logic_ != nullptr)
        logic_->DeleteRow(*record);
}

void TfrmAudio::setLogic(TAudioRecorder& logic) {
    logic_ = &logic;
}

void TfrmAudio::setText(std::string_view control, std::string_view text) {
    // at throws for a name no widget was registered under; widgets other than buttons and labels
    // are left unchanged.
    QWidget* w = controls_.at(std::string(control));
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(Q(text));
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(Q(text));
}

void TfrmAudio::setEnabled(std::string_view control, bool on) {
    controls_.at(std::string(control))->setEnabled(on);
}

void TfrmAudio::setChecked(std::string_view control, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(controls_.at(std::string(control))))
        b->setChecked(on);
}

void TfrmAudio::setItems(std::string_view control, const std::vector<std::string>& items,
                         int current) {
    QWidget* w = controls_.at(std::string(control));
    QStringList texts;
    for (const std::string& item : items)
        texts << Q(item);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Blocking keeps clear and setCurrentIndex from emitting index changes; the list widget is
        // filled without blocking.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(texts);
        combo->setCurrentIndex(current);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->clear();
        list->addItems(texts);
        list->setCurrentRow(current);
    }
}

void TfrmAudio::setSlider(std::string_view control, int maximum, int value) {
    auto* slider = qobject_cast<QSlider*>(controls_.at(std::string(control)));
    // Not while the operator holds it, and without telling the logic of its own change.
    if (slider == nullptr || slider->isSliderDown())
        return;
    // A name that is no slider returns unchanged; the range is set before the value, so a value
    // above the old maximum is not clamped.
    const QSignalBlocker block(slider);
    slider->setRange(0, maximum);
    slider->setValue(value);
}

void TfrmAudio::setStatus(int panel, std::string_view text) {
    // A panel outside 0 to 2 throws.
    status_.at(static_cast<std::size_t>(panel))->setText(Q(text));
}

void TfrmAudio::setTimerRunning(bool on) {
    if (on) {
        Timer1_.start();
        scopeTimer_.start();
    } else {
        Timer1_.stop();
        scopeTimer_.stop();
        // Stopping also blanks the scope, which then draws its flat line.
        scope_->SetSamples({});
    }
}

void TfrmAudio::rowsChanged() {
    if (logic_ != nullptr)
        model_->SetRows(logic_->Rows());
}

std::optional<int> TfrmAudio::chooseItem(std::string_view title,
                                         const std::vector<std::string>& items, int current) {
    QStringList texts;
    for (const std::string& item : items)
        texts << Q(item);
    bool ok = false;
    // The list is not editable, so the text chosen is one of the items; its index is found by
    // text, so equal items give the first.
    const QString chosen =
        QInputDialog::getItem(this, Q(title), Q(title), texts, current, false, &ok);
    if (!ok)
        return std::nullopt;
    return static_cast<int>(texts.indexOf(chosen));
}

void TfrmAudio::showDetails(std::string_view title, std::string_view text) {
    // Made once, as a window of its own parented to this one, and reused for later details.
    if (details_ == nullptr) {
        details_ = new QPlainTextEdit(this);
        details_->setWindowFlag(Qt::Window);
        details_->setObjectName("frmMixerDebug");
        details_->setReadOnly(true);
        details_->resize(480, 360);
    }
    details_->setWindowTitle(Q(title));
    details_->setPlainText(Q(text));
    details_->show();
    details_->raise();
}

void TfrmAudio::showEvent(QShowEvent* event) {
    // The base handles the event before the logic's FormShow; on close the logic's FormClose runs
    // before the base.
    QWidget::showEvent(event);
    if (logic_ != nullptr)
        logic_->FormShow();
}

void TfrmAudio::closeEvent(QCloseEvent* event) {
    if (logic_ != nullptr)
        logic_->FormClose();
    QWidget::closeEvent(event);
}

} // namespace tarvo
