// The main window's keyer: the engine and its lines, the CW keys and their actions, the
// keyer's windows and the contest simulator.
#include "session/TfrmMain.h"

#include "cw/CwStatus.h"
#include "cw/MorseBridge.h"
#include "cw/SoundSideTone.h"
#include "cw/TfrmKeybCW.h"
#include "cw/TfrmMinnen.h"
#include "cw/TfrmSpeed.h"
#include "logstore/LogGridView.h"
#include "platform/LinuxKeyLines.h"
#include "platform/UiThread.h"
#include "session/EntryKeys.h"
#include "settings/TfrmProperty.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QPushButton>
#include <QStatusBar>

namespace tarvo {

namespace {

struct KeyAction {
    QKeyCombination key;
    std::function<void(TfrmMain&)> run;
};

} // namespace

void TfrmMain::BuildCw(const Deps& deps) {
    const std::filesystem::path appFolder = deps.appFolder;
    KeyLines* lines = deps.keyLines;
    if (lines == nullptr) {
        keyLines_ = std::make_unique<TLinuxKeyLines>(
            [appFolder](std::string_view port) { return SerialDeviceFor(appFolder, port); },
            // A device fails on the keying thread too: the operator is told on this one, on
            // the status line, as a box would take the keys typed into the entry line.
            [this](const std::string& message) {
                PostToUi(this, [this, message] { cwStatus_->setPortProblem(message); });
            });
        lines = keyLines_.get();
    }
    sideTone_ = MakeSideTone();
    morse_ = std::make_unique<TMorse>(TMorse::Deps{*lines, *sideTone_, morseClock_, dialogs_,
                                                   [] { QApplication::processEvents(); }});
    cwMessages_ = std::make_unique<TCwMessages>(session_.Station, session_.Master, dm_, *this);
    cwStatus_ = new TCwStatus(
        autoCQTimer_, [this](double delay) { frmProperty_->setDecimal("edAutoCQDelay", delay); },
        statusBar());
    statusBar()->addPermanentWidget(cwStatus_);
    autoCq_ = std::make_unique<TAutoCq>(*cwStatus_, [this](int n) { cwKeys_->actF(n); });
    cwKeys_ = std::make_unique<TCwKeys>(TCwKeys::Deps{session_.Logg, session_.Station,
                                                      session_.Display, *this, *this, *frmProperty_,
                                                      *morse_, *cwMessages_, *autoCq_, dialogs_});
    BuildCwWindows();
    BridgeMorseEvents(*morse_, this, *cwKeys_, [this](const std::string& text, int count) {
        frmKeybCW_->CharSent(text, count);
    });
    BuildCwActions();

    connect(&autoCQTimer_, &QTimer::timeout, this, [this] { autoCq_->AutoCQTimerTimer(); });
    connect(buttons_.at(Button::btnPTT), &QPushButton::clicked, this,
            [this] { cwKeys_->btnPTTClick(); });
    connect(buttons_.at(Button::btnCWTone), &QPushButton::clicked, this,
            [this] { cwKeys_->btnCWToneClick(); });
    connect(buttons_.at(Button::btnCWSpeed), &QPushButton::clicked, this,
            [this] { showSpeedWindow(); });
    frmProperty_->onKeyerControl = [this](std::string_view control) {
        cwKeys_->KeyerControlChange(control);
    };
    life_.SetKeyerStatus([this] { cwKeys_->ShowKeyerStatus(); });
    life_.SetKeyerSetUp([this] {
        autoCq_->StartUp(frmProperty_->decimal("edAutoCQDelay"));
        cwKeys_->SetUpPort();
    });
    simulator_ = std::make_unique<TSimulator>(
        dialogs_, processes_, session_.Logg, appFolder, QDir::homePath().toStdString(),
        [this] { RunCommand(MenuItem::ScandinavianActivity1); });
}

void TfrmMain::BuildCwWindows() {
    frmMinnen_ = new TfrmMinnen(
        [this](int n) { return session_.Station.Mem.at(static_cast<std::size_t>(n - 1)); });
    frmMinnen_->runAction = [this](int n) { cwKeys_->actF(n); };
    frmMinnen_->returnFocus = [this] { activateWindow(); };
    frmMinnen_->focusCall = [this] {
        activateWindow();
        setFocus(Field::edCall);
    };
    minnenDock_ = new QDockWidget(QStringLiteral("CW minnen"), this);
    minnenDock_->setObjectName("CWMinnen");
    minnenDock_->setWidget(frmMinnen_);
    minnenDock_->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, minnenDock_);
    minnenDock_->hide();

    frmKeybCW_ = new TfrmKeybCW(
        *morse_, [this](bool on) { entryKeys_->SetClearKeyEnabled(on); }, this);
    frmKeybCW_->setWindowFlag(Qt::Window);
    frmSpeed_ = new TfrmSpeed(
        *morse_,
        [this](const QString& text) {
            session_.Station.CWSpeed = morse_->Speed();
            buttons_.at(Button::btnCWSpeed)->setText(text);
        },
        this);
    frmSpeed_->setWindowFlag(Qt::Window);
}

void TfrmMain::BuildCwActions() {
    std::vector<KeyAction> keys;
    for (int n = 1; n <= 10; ++n) {
        const auto fKey = static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
        keys.push_back({QKeyCombination(fKey), [n](TfrmMain& w) { w.cwKeys_->actF(n); }});
        keys.push_back({QKeyCombination(Qt::ControlModifier, fKey),
                        [n](TfrmMain& w) { w.cwKeys_->actF(n + 10); }});
        keys.push_back({QKeyCombination(Qt::AltModifier, fKey),
                        [n](TfrmMain& w) { w.autoCq_->actAutoCqF(n); }});
    }
    keys.push_back({QKeyCombination(Qt::Key_Escape), [](TfrmMain& w) { w.cwKeys_->actEscCW(); }});
    keys.push_back(
        {QKeyCombination(Qt::Key_PageUp), [](TfrmMain& w) { w.cwKeys_->actSpeedPlus(); }});
    keys.push_back(
        {QKeyCombination(Qt::Key_PageDown), [](TfrmMain& w) { w.cwKeys_->actSpeedMinus(); }});
    keys.push_back({QKeyCombination(Qt::AltModifier, Qt::Key_PageUp),
                    [](TfrmMain& w) { w.autoCq_->actDelayPlus(); }});
    keys.push_back({QKeyCombination(Qt::AltModifier, Qt::Key_PageDown),
                    [](TfrmMain& w) { w.autoCq_->actDelayMinus(); }});
    keys.push_back({QKeyCombination(Qt::ControlModifier, Qt::Key_K), [](TfrmMain& w) {
                        w.frmKeybCW_->show();
                        w.frmKeybCW_->raise();
                        w.frmKeybCW_->activateWindow();
                    }});
    for (const KeyAction& k : keys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(k.key));
        connect(action, &QAction::triggered, this, [this, run = k.run] { run(*this); });
        functionKeyActions_.addAction(action);
        addAction(action);
    }
    // The speed keys keep their own meaning in the log grid.
    RxDBGrid1_->installEventFilter(this);
}

bool TfrmMain::RunCwCommand(MenuItem m) {
    switch (m) {
    case MenuItem::Minnen1:
        cwKeys_->Minnen1Click();
        return true;
    case MenuItem::CW1:
        cwKeys_->CW1Click();
        return true;
    case MenuItem::ResetCOM1:
        cwKeys_->ResetCOM1Click();
        return true;
    case MenuItem::MorseRunner:
        simulator_->MorseRunnerClick();
        return true;
    default:
        return false;
    }
}

void TfrmMain::setLampColor(Lamp lamp, int color) {
    cwStatus_->setLampColor(lamp, color);
}

std::string TfrmMain::focusedControl() const {
    // A control inside a named container (a grid's viewport, a list) counts as the container.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != this; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            return w->objectName().toStdString();
    return {};
}

void TfrmMain::setKeyerOff(bool off) {
    cwStatus_->setKeyerOff(off);
}

bool TfrmMain::logGridEditing() const {
    return RxDBGrid1_->editing();
}

void TfrmMain::setMemoriesVisible(bool on) {
    if (profiles_.ProfileExists()) {
        TIniFile ini(profiles_.ProfilePath());
        if (on) {
            frmMinnen_->LoadPlacement(ini);
        } else {
            frmMinnen_->SavePlacement(ini);
            if (!ini.UpdateFile().empty())
                dialogs_.message("Kunde inte spara inifilen!", DlgKind::Error, DlgButtons::Ok);
        }
    }
    minnenDock_->setVisible(on);
}

bool TfrmMain::memoriesVisible() const {
    return minnenDock_->isVisible();
}

void TfrmMain::showSpeedWindow() {
    frmSpeed_->show();
    frmSpeed_->raise();
    frmSpeed_->activateWindow();
}

} // namespace tarvo
