/*
 * Builds the program's main window and routes its menu items, keys and timers to the logic objects
 * it owns. The constructor's member list ties the radio, band, contest, lifecycle, log and profile
 * objects to one session and data module. The body then builds the menus, the central area, the
 * status bar and each subsystem in an order where each step finds the objects the earlier ones
 * made. It then prepares the application folder and links the settings and register-editor windows
 * to their logic. Menu choices go through RunCommand, which offers each item to the subsystem
 * handlers in turn before its own switch. closeEvent saves state, and the destructor removes the
 * windows that call into keyer and logic objects before those members are destroyed.
 */
#include "session/TfrmMain.h"

#include "astro/TfrmLocator.h"
#include "audio/SoundRecorder.h"
#include "audio/TfrmVoiceKeyer.h"
#include "callsigns/MasterGridView.h"
#include "callsigns/TfrmMasterData.h"
#include "cw/TfrmKeybCW.h"
#include "cw/TfrmSpeed.h"
#include "export/TfrmCabrillo.h"
#include "logstore/LogGridView.h"
#include "mail/TfrmSendMail.h"
#include "map/AdvGridView.h"
#include "map/KartaView.h"
#include "platform/AppFolder.h"
#include "platform/UiThread.h"
#include "scoring/ImportProgress.h"
#include "scoring/MtScorePanel.h"
#include "scoring/RateChart.h"
#include "scoring/SacWorkedFields.h"
#include "scoring/WkdMemos.h"
#include "session/EntryKeys.h"
#include "session/MainMenu.h"
#include "session/ManualEntryDialog.h"
#include "settings/TfrmPropagation.h"
#include "settings/TfrmProperty.h"
#include "state/Version.h"
#include "utilities/UtilityWindows.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Converts by pointer and explicit length, so a string_view that is not null-terminated, or that
// holds embedded nulls, still converts whole as UTF-8.
QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Makes an empty styled frame, kept at least minHeight pixels tall, to hold a panel's place; the
// parent widget owns it.
QFrame* EmptyPlace(const char* name, QWidget* parent, int minHeight) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setMinimumHeight(minHeight);
    return frame;
}

// One status-bar button: its key in buttons_, its object name, the text it shows until the first
// refresh, and an accessible name, or nullptr when the text alone names it.
struct ButtonDef {
    Button id;
    const char* name;
    const char* text;
    const char* accessibleName; // for the buttons that show only a value
};

// Status-bar buttons with their texts before the first status refresh.
constexpr ButtonDef ButtonDefs[] = {
    {Button::btnQRG, "btnQRG", "QRG", nullptr},
    {Button::btnBand, "btnBand", "40", "Band"},
    {Button::btnMode, "btnMode", "CW", "Trafiksätt"},
    {Button::btnCWSpeed, "btnCWSpeed", "Speed:", nullptr},
    {Button::btnDate, "btnDate", "", "Datum"},
    {Button::btnPTT, "btnPTT", "PTT :", nullptr},
    {Button::btnCWTone, "btnCWTone", "CW Tone:", nullptr},
    {Button::btnQRB, "btnQRB", "QRB", nullptr},
    {Button::btnQTF, "btnQTF", "QTF", nullptr},
};

} // namespace

// Members are built in the declaration order of TfrmMain.h, not in this list's order, so rigLink_
// is constructed before bandMode_ even though each is handed the other. rigLink_ gets a factory
// that opens each radio through ConnectRadio, and a poster that moves calls onto the UI thread
// through PostToUi. bandMode_ gets a delay built on QTimer::singleShot with this window as
// context, so a pending call is dropped if the window is destroyed first.
TfrmMain::TfrmMain(Deps deps, QWidget* parent)
    : QMainWindow(parent), dialogs_(deps.dialogs),
      rigLink_(
          {session_.Logg, session_.RigCtrl, session_.ContestKind, session_.Station}, *this, *this,
          bandMode_,
          [this](int radio, TRigctldRadio::Changed changed) {
              return ConnectRadio(radio, std::move(changed));
          },
          [this](std::function<void()> call) { PostToUi(this, std::move(call)); }),
      bandMode_({session_.Logg, session_.ContestKind, session_.NacSection, session_.Station,
                 session_.RigCtrl},
                *this, *this, &rigLink_, &deps.dialogs,
                [this](std::chrono::milliseconds wait, std::function<void()> then) {
                    QTimer::singleShot(wait, this, std::move(then));
                }),
      layout_(session_, *this),
      contests_(session_, *this, deps.dialogs, deps.clock, bandMode_, layout_, *this),
      life_(session_, *this, deps.dialogs, deps.clock, contests_, *this),
      logStore_(dm_, session_.Logg, session_.ContestKind, deps.dialogs, *this),
      logGridLogic_(dm_, logStore_, session_.ContestKind, deps.dialogs, *this, *this),
      profiles_(session_.Logg, session_.Station, *this, bandMode_, life_, deps.dialogs,
                deps.secrets, *this, deps.appFolder),
      logTime_(session_, *this, deps.dialogs, deps.clock, dm_.Logg),
      bandKeys_({session_.Logg, session_.ContestKind, session_.NacSection, session_.RigCtrl}, *this,
                deps.dialogs, bandMode_, &rigLink_) {
    setObjectName("frmMain");
    setWindowTitle(Q(AppTitle));
    resize(1100, 700);
    // Latin text needs no shaping: the grids and memos draw their many cells faster so.
    QFont unshaped = font();
    unshaped.setStyleStrategy(QFont::PreferNoShaping);
    setFont(unshaped);
    // The order of these steps matters. BuildCentral creates entry_, the grids and the panels.
    // BuildEntryLogic dereferences scoring_, cwKeys_, sacWorked_ and entry_, so it must follow
    // BuildScoring, BuildCw and BuildCentral. frmProperty_ must exist before the settings window
    // is built further down.
    BuildMenus();
    BuildCentral();
    BuildStatusBar();
    BuildScoring(deps);
    BuildMap(deps);
    frmProperty_ = new TfrmProperty(this);
    BuildCw(deps);
    BuildVoiceKeyer(deps);
    BuildEntryLogic(deps);
    BuildRadio();
    ListenForSpots();
    BuildAstro(deps);
    BuildUtilities(deps);
    BuildLayout(deps);
    soundRecorder_ =
        std::make_unique<TSoundRecorder>(this, deps.appFolder, deps.dialogs, deps.clock);

    // Only intervals and connections are set here; the constructor starts none of these timers.
    statusTimer_.setInterval(1000);
    // A single-shot timer with zero interval fires once control returns to the event loop.
    // StationWorked restarts it each time, so three QSOs added in one pass of the loop still give
    // a single memo rebuild.
    memoTimer_.setSingleShot(true);
    memoTimer_.setInterval(0);
    connect(&memoTimer_, &QTimer::timeout, this, [this] { worked_->UpdateWkdMemo(); });
    // Two seconds after it is started, its one run enables the map's mouse tracking if a map is
    // loaded, loads the contest's spot bands and restores the grid layouts from the profile.
    setValueTimer_.setInterval(2000);
    setValueTimer_.setSingleShot(true);
    rateTimer_.setInterval(5000);
    // autoCQTimer_ only gets its 100 ms interval here; no handler is connected to it in this file.
    autoCQTimer_.setInterval(100);
    // Every second the rig link is told whether an open log is in manual-entry mode, and then the
    // lifecycle refreshes the status bar.
    connect(&statusTimer_, &QTimer::timeout, this, [this] {
        rigLink_.FollowManualEntry(session_.Logg.LogOpen && session_.Logg.ManualEntry);
        life_.UpdateStatusBarTimer();
    });
    connect(&setValueTimer_, &QTimer::timeout, this, [this] {
        life_.SetValueTimerTimer();
        kartaView_->imageMap()->setMouseAttached(karta_->MapLoaded());
        spots_->LoadSpotBandsForContest();
        RestoreGrids();
    });
    // Every five seconds the rate chart's Kollatiden1Click runs.
    connect(&rateTimer_, &QTimer::timeout, this, [this] { scoring_->Rate().Kollatiden1Click(); });

    // Each problem found while preparing the application and data folders gets its own error box;
    // start-up goes on once they are dismissed.
    const std::vector<std::string> errors = PrepareAppFolder(deps.appFolder, deps.dataFolder);
    for (const std::string& error : errors)
        dialogs_.message(error, DlgKind::Error, DlgButtons::Ok);
    // FormCreate runs only after the folders are prepared. The map start and the worked columns
    // follow it, and the call parser is then pointed at prefix.lst in the application folder.
    life_.FormCreate(deps.appFolder);
    StartMap();
    ApplyWorkedColumns();
    session_.CallParser.SetPrefixFile("prefix.lst", deps.appFolder);

    // The band and mode buttons, and the band keys among the window's shortcuts.
    connect(buttons_.at(Button::btnBand), &QPushButton::clicked, this,
            [this] { bandKeys_.btnBandClick(); });
    connect(buttons_.at(Button::btnMode), &QPushButton::clicked, this,
            [this] { bandKeys_.btnModeClick(); });
    // Each pair is a shortcut text and a TBandKeys member. It becomes a window action with
    // application-wide context, so the step works while any of the program's windows is active,
    // and it is also added to otherActions_.
    const std::pair<const char*, void (TBandKeys::*)()> bandKeys[] = {
        {"Ctrl+B", &TBandKeys::actBandUpExecute}, {"Ctrl+V", &TBandKeys::actBandDnExecute}};
    for (const auto& [shortcut, command] : bandKeys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        action->setShortcutContext(Qt::ApplicationShortcut);
        // The member pointer is captured by value and called on bandKeys_ each time the action
        // fires.
        connect(action, &QAction::triggered, this, [this, command] { (bandKeys_.*command)(); });
        otherActions_.addAction(action);
        addAction(action);
    }

    // The log time's pop-up menu; the band keys also in the fields that would paste.
    QWidget* utc = entry_->control(Field::lblUTC);
    // A right-click on the UTC label shows its two actions as a menu. Changing the log date starts
    // out disabled.
    utc->setContextMenuPolicy(Qt::ActionsContextMenu);
    utc->addAction(actions_.at(MenuItem::StoppaRealtidsklocka1));
    utc->addAction(actions_.at(MenuItem::BytLoggdatum1));
    actions_.at(MenuItem::BytLoggdatum1)->setEnabled(false);
    // With click focus the label is left out of the Tab chain, but a click can still give it
    // focus.
    utc->setFocusPolicy(Qt::ClickFocus);
    // Every entry field and the UTC label pass their key events through eventFilter below.
    for (Field f : EntryFields)
        entry_->control(f)->installEventFilter(this);
    utc->installEventFilter(this);

    // The settings logic is made only now because it needs frmProperty_, life_, layout_ and
    // profiles_. The form gets its logic before FormCreate runs.
    settings_ = std::make_unique<TSettingsWindow>(
        TSettingsInputs{session_.Station, session_.Logg, session_.ContestKind, session_.Display,
                        session_.Locator},
        *frmProperty_, *this, life_, layout_, profiles_, deps.dialogs, deps.network,
        deps.appFolder);
    frmProperty_->setLogic(*settings_);
    // The callback registered through SetOwnLocatorLeft refreshes the multiplier window and then
    // calls the map's Rensa1Click.
    settings_->SetOwnLocatorLeft([this] {
        RefreshMultiplierWindow();
        karta_->Rensa1Click();
    });
    settings_->FormCreate();
    BuildExports(deps);
    BuildSummary(deps);
    BuildReport(deps);

    // The register window and its editor point at each other. The window is made first, the editor
    // is built with it, and then the window is given the editor.
    frmMasterData_ = new TfrmMasterData(session_.Master, dialogs_, this);
    masterEditor_ = std::make_unique<TMasterEditor>(
        TMasterEditorInputs{session_.Logg, session_.Master, session_.Locator,
                            session_.Station.edLocator},
        *this, life_, dialogs_, *frmMasterData_);
    frmMasterData_->setLogic(*masterEditor_);
}

// After this body the members are destroyed in reverse declaration order, and only then does the
// QMainWindow base delete its remaining child widgets. That is why the windows that call into
// keyer, logic or profile members while being torn down are deleted by hand here, while those
// members still exist.
TfrmMain::~TfrmMain() {
    // PTT is let go and the keyer's window goes before the keyer it shows.
    voiceKeyer_->Shutdown();
    delete frmVoiceKeyer_;
    // The keyer's windows use the keyer, which goes before the window's children.
    delete frmKeybCW_;
    delete frmSpeed_;
    delete minnenDock_; // with the memories window in it
    // The entry line's fields lose their focus while they go: their keys go first.
    delete entryKeys_;
    // The settings window and the register editor call their logic up to their last
    // event: they go first. A box losing its focus as it goes does not reach the keyer.
    frmProperty_->onKeyerControl = nullptr;
    delete frmProperty_;
    delete frmMasterData_;
    // The mail window writes its settings as it goes, while the profile is still there.
    delete frmSendMail_;
    delete frmCabrillo_;
    delete frmLocator_;
    delete frmPropagation_;
    // A running recording is completed while its window and devices are still there.
    soundRecorder_.reset();
    // Runs last in the body, still before any member is destroyed.
    DeleteScoringWindows();
}

// Builds the menu bar from MainMenuDefs. It fills actions_ with one QAction per item, and
// available_ with the items the table marks available. An item goes under its parent submenu if it
// has one; otherwise under its top menu if that top menu is on the bar; otherwise it gets an
// action owned by the window that sits in no menu.
void TfrmMain::BuildMenus() {
    std::map<TopMenu, QMenu*> tops;
    std::map<MenuItem, QMenu*> submenus;
    for (TopMenu t : {TopMenu::Logg, TopMenu::Contest, TopMenu::Visa, TopMenu::Utskrift,
                      TopMenu::Verktyg, TopMenu::Hjalp})
        tops[t] = menuBar()->addMenu(QString::fromUtf8(TopMenuCaption(t)));
    logMenu_ = tops[TopMenu::Logg];
    // The Utskrift top menu's own action stands for that item, so it can be enabled like any other
    // entry in actions_.
    actions_[MenuItem::Utskrift] = tops[TopMenu::Utskrift]->menuAction();
    available_.insert(MenuItem::Utskrift);

    std::map<std::optional<MenuItem>, QActionGroup*> radioGroups; // one per submenu
    for (const MenuDef& d : MainMenuDefs()) {
        // submenus.at needs a submenu's definition to come before its children in MainMenuDefs;
        // otherwise at() throws std::out_of_range.
        QMenu* menu = d.parent               ? submenus.at(*d.parent)
                      : tops.contains(d.top) ? tops[d.top]
                                             : nullptr;
        if (menu != nullptr && d.separatorBefore)
            menu->addSeparator();
        QAction* action = nullptr;
        const QString caption = QString::fromUtf8(d.caption);
        if (d.kind == MenuKind::Submenu) {
            // A submenu with no place in the bar still gets a QMenu parented to the window, so its
            // children have a menu to go into.
            QMenu* sub = menu != nullptr ? menu->addMenu(caption) : new QMenu(caption, this);
            submenus[d.id] = sub;
            action = sub->menuAction();
        } else {
            action = menu != nullptr ? menu->addAction(caption) : new QAction(caption, this);
            // Only non-submenu items run RunCommand. The id is captured by value for each action.
            connect(action, &QAction::triggered, this, [this, id = d.id] { RunCommand(id); });
        }
        // NAC10m1 is checkable whatever kind the table gives it.
        action->setCheckable(d.kind == MenuKind::Check || d.kind == MenuKind::Radio ||
                             d.id == MenuItem::NAC10m1);
        if (d.kind == MenuKind::Radio) {
            // Radio items share one exclusive QActionGroup per parent. All radio items without a
            // parent share the group stored under nullopt.
            QActionGroup*& group = radioGroups[d.parent];
            if (group == nullptr)
                group = new QActionGroup(this);
            group->addAction(action);
        }
        action->setEnabled(d.available);
        if (d.available)
            available_.insert(d.id);
        actions_[d.id] = action;
    }
    // Utskrift was put in available_ above, yet it starts disabled.
    actions_.at(MenuItem::Utskrift)->setEnabled(false);
    // Enabled by the settings timer once the companion is found.
    actions_.at(MenuItem::Cluster1)->setEnabled(false);
    // These set the starting check marks. setChecked emits toggled, not triggered, so RunCommand
    // does not run here.
    actions_.at(MenuItem::Nere1)->setChecked(true);
    actions_.at(MenuItem::Liten1)->setChecked(true);
    actions_.at(MenuItem::VisaLoggstatuspanel)->setChecked(true);
}

// Lays out the central area. On top, the tab pages (stretch 3) sit beside a side column (stretch
// 2). Below them, in a vertical splitter, are the log and duplicate grids with the spot grid to
// their right. Under the splitter come the log-status placeholder and the entry line. Each widget
// is stored in tabPages_, panels_ or labels_, so the view methods can reach it by its enum.
void TfrmMain::BuildCentral() {
    auto* central = new QWidget(this);
    centralLayout_ = new QVBoxLayout(central);
    centralLayout_->setContentsMargins(4, 4, 4, 4);

    auto* work = new QHBoxLayout;
    tabs_ = new QTabWidget(central);
    tabs_->setObjectName("PageControl");
    const std::pair<Tab, const char*> tabDefs[] = {{Tab::tabMT, "Körda - MT"},
                                                   {Tab::tabKarta, "Karta"},
                                                   {Tab::tabSAC, "SAC"},
                                                   {Tab::tabNRAU, "NRAU"}};
    // Runs parallel to tabDefs: the i-th name goes to the i-th page, so both arrays must keep the
    // same order and length.
    const char* tabNames[] = {"tabMT", "tabKarta", "tabSAC", "tabNRAU"};
    int i = 0;
    for (const auto& [tab, caption] : tabDefs) {
        auto* page = new QWidget(tabs_);
        page->setObjectName(tabNames[i++]);
        tabs_->addTab(page, QString::fromUtf8(caption));
        tabPages_[tab] = page;
    }
    work->addWidget(tabs_, 3);

    auto* side = new QVBoxLayout;
    auto* gridCaption = new QLabel(QStringLiteral("Körda rutor i Sverige"), central);
    gridCaption->setObjectName("sLabel13");
    labels_[Label::sLabel13] = gridCaption;
    side->addWidget(gridCaption);
    auto* numSe = new QLabel(central);
    numSe->setObjectName("lblNumSe");
    QFont big = numSe->font();
    big.setPointSize(28);
    big.setBold(true);
    numSe->setFont(big);
    numSe->setAlignment(Qt::AlignCenter);
    // As tall from the start as with a number in it: the first number shown must not make
    // the window grow by a pixel, which paints all of it twice.
    numSe->setText(QStringLiteral("0000"));
    // Measuring with four digits in place and then clearing the text keeps that height while the
    // label is empty.
    numSe->setMinimumHeight(numSe->sizeHint().height());
    numSe->clear();
    labels_[Label::lblNumSe] = numSe;
    side->addWidget(numSe);
    // BuildMapViews and BuildScorePanels add their widgets to the side column themselves; the two
    // register panels are added here, after them.
    BuildMapViews(central, side);
    pnlMT_ = new TMtScorePanel(central);
    panels_[Panel::pnlMT] = pnlMT_;
    panels_[Panel::pnlMTMults] = pnlMT_->multsRow();
    side->addWidget(pnlMT_);
    BuildScorePanels(central, side);
    BuildMasterPanels(central);
    side->addWidget(MasterGrid_);
    side->addWidget(MasterLV_);
    // These start hidden; of the panels stored so far, the MT score panel and the register grid
    // stay visible.
    for (Panel p :
         {Panel::pnlNAC, Panel::pnlSAC, Panel::pnlSacRate, Panel::pnlNrauRate, Panel::MasterLV})
        panels_[p]->hide();
    work->addLayout(side, 2);
    auto* top = new QWidget(central);
    top->setLayout(work);
    // The user can resize the split between the work area and the grids. The log-status
    // placeholder and the entry line stay fixed below the splitter.
    auto* split = new QSplitter(Qt::Vertical, central);
    split->addWidget(top);
    // The spot grid stands right of the log.
    auto* logAndSpots = new QSplitter(Qt::Horizontal, split);
    logAndSpots->addWidget(BuildLogGrids(logAndSpots));
    logAndSpots->addWidget(BuildSpotPanel(logAndSpots));
    logAndSpots->setStretchFactor(0, 3);
    logAndSpots->setStretchFactor(1, 1);
    split->addWidget(logAndSpots);
    centralLayout_->addWidget(split, 1);

    // A 24-pixel empty frame holds the log-status panel's place.
    panels_[Panel::pnlLogStatus] = EmptyPlace("pnlLogStatus", central, 24);
    centralLayout_->addWidget(panels_[Panel::pnlLogStatus]);
    entry_ = new TEntryLine(central);
    panels_[Panel::pnlEntry] = entry_;
    centralLayout_->addWidget(entry_);
    setCentralWidget(central);
}

// Places the log grid over the duplicate grid at 3:1. The log grid shows dm_.Logg through
// logGridLogic_. The duplicate grid shows dm_.DU with no grid logic. Both models are held in
// unique_ptrs instead of being parented to a widget.
QWidget* TfrmMain::BuildLogGrids(QWidget* parent) {
    auto* grids = new QSplitter(Qt::Vertical, parent);
    logModel_ = std::make_unique<TLogTableModel>(dm_.Logg, &logGridLogic_);
    RxDBGrid1_ = new TLogGridView(*logModel_, &logGridLogic_, grids);
    RxDBGrid1_->setObjectName("RxDBGrid1");
    RxDBGrid1_->setAccessibleName(QStringLiteral("Logg"));
    dupeModel_ = std::make_unique<TLogTableModel>(dm_.DU, nullptr);
    DupeGrid_ = new TLogGridView(*dupeModel_, nullptr, grids);
    DupeGrid_->setObjectName("DupeGrid");
    DupeGrid_->setAccessibleName(QStringLiteral("Tidigare QSO med anropet"));
    grids->addWidget(RxDBGrid1_);
    grids->addWidget(DupeGrid_);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 1);
    return grids;
}

// The register grid's model reads the session's MasterFilter with the fixed MasterGridColumns. Esc
// in the grid returns focus to the callsign only while the entry panel is enabled.
void TfrmMain::BuildMasterPanels(QWidget* parent) {
    masterModel_ =
        std::make_unique<TMasterTableModel>(session_.Master.MasterFilter, MasterGridColumns);
    MasterGrid_ = new TMasterGridView(*masterModel_, parent);
    MasterGrid_->setObjectName("MasterGrid");
    MasterGrid_->onEscape = [this] {
        if (isPanelEnabled(Panel::pnlEntry))
            setFocus(Field::edCall);
    };
    panels_[Panel::MasterGrid] = MasterGrid_;

    // The register list sends its keys through eventFilter for Esc. A double-click copies the
    // clicked call into the callsign field and focuses it.
    MasterLV_ = new QListWidget(parent);
    MasterLV_->setObjectName("MasterLV");
    MasterLV_->installEventFilter(this);
    connect(MasterLV_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        setText(Field::edCall, item->text().toStdString());
        setFocus(Field::edCall);
    });
    panels_[Panel::MasterLV] = MasterLV_;
}

// From left to right the status bar holds the edCs label, four numbered labels reached by index
// through statusPanel, and the ButtonDefs buttons. The buttons are permanent widgets on the right,
// which Qt keeps visible while a temporary message is shown.
void TfrmMain::BuildStatusBar() {
    auto* edCs = new QLabel(statusBar());
    edCs->setObjectName("edCs");
    labels_[Label::edCs] = edCs;
    statusBar()->addWidget(edCs);
    // The fourth says what the log's journal gave when the log was opened.
    for (int i = 0; i < 4; ++i) {
        auto* panelLabel = new QLabel(statusBar());
        panelLabel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_.push_back(panelLabel);
        statusBar()->addWidget(panelLabel);
    }
    for (const ButtonDef& b : ButtonDefs) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), statusBar());
        button->setObjectName(b.name);
        if (b.accessibleName != nullptr)
            button->setAccessibleName(QString::fromUtf8(b.accessibleName));
        button->setFlat(true);
        // With no focus policy, a click on a button leaves keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        buttons_[b.id] = button;
        statusBar()->addPermanentWidget(button);
    }
}

// Offers the item to each subsystem handler in turn. The || chain stops at the first handler that
// returns true, so if two handlers claim the same item, the earlier one wins and the later one
// never sees it. Items no handler takes fall to the switch; an item the switch does not name only
// gets ApplyWorkedColumns.
void TfrmMain::RunCommand(MenuItem m) {
    if (RunScoringCommand(m) || RunExportCommand(m) || RunCwCommand(m) || RunRadioCommand(m) ||
        RunSpotCommand(m) || RunMapCommand(m) || RunAstroCommand(m) || RunRecorderCommand(m) ||
        RunVoiceCommand(m) || RunSummaryCommand(m) || RunUtilityCommand(m) || RunReportCommand(m) ||
        RunLayoutCommand(m))
        return;
    switch (m) {
    case MenuItem::SSAMT1:
        contests_.SSAMT1Click();
        break;
    case MenuItem::CW2:
        contests_.CW2Click();
        break;
    case MenuItem::SSB1:
        contests_.SSB1Click();
        break;
    case MenuItem::FM1:
        contests_.FM1Click();
        break;
    case MenuItem::Digi1:
        contests_.Digi1Click();
        break;
    case MenuItem::NAC6m1:
        contests_.NAC6m1Click();
        break;
    case MenuItem::NAC1441:
        contests_.NAC1441Click();
        break;
    case MenuItem::NAC433MHz1:
        contests_.NAC433MHz1Click();
        break;
    case MenuItem::NAC1296MHz1:
        contests_.NAC1296MHz1Click();
        break;
    case MenuItem::ScandinavianActivity1:
        contests_.ScandinavianActivity1Click();
        break;
    case MenuItem::NRAU1:
        contests_.NRAU1Click();
        break;
    case MenuItem::SSAJULTEST1:
        contests_.SSAJULTEST1Click();
        break;
    case MenuItem::Portabeltest:
        contests_.PortabeltestClick();
        break;
    case MenuItem::AllmnnCTYDAT1:
        contests_.AllmnnCTYDAT1Click();
        break;
    case MenuItem::VisaLoggstatuspanel:
        life_.VisaLoggstatuspanelClick();
        break;
    case MenuItem::Programinstallningar:
        openSettings({}, {});
        break;
    case MenuItem::StoppaRealtidsklocka1:
        logTime_.StoppaRealtidsklocka1Click();
        break;
    case MenuItem::BytLoggdatum1:
        logTime_.BytLoggdatum1Click();
        break;
    case MenuItem::Nere1:
        life_.Nere1Click();
        break;
    case MenuItem::Mitten1:
        life_.Mitten1Click();
        break;
    case MenuItem::Avsluta2:
        life_.Avsluta2Click();
        break;
    case MenuItem::New1:
        logCommands_->New1Click();
        break;
    case MenuItem::Open1:
        logCommands_->Open1Click();
        break;
    case MenuItem::CloseLog1:
        logCommands_->CloseLog1Click();
        break;
    case MenuItem::Skapanylogg1:
        logCommands_->Skapanylogg1Click();
        break;
    case MenuItem::Oppnabefintliglogg:
        logCommands_->OppnabefintligloggClick();
        break;
    case MenuItem::R1:
        logCommands_->R1Click();
        break;
    case MenuItem::RedigeraMasterData:
        masterEditor_->Open();
        break;
    case MenuItem::QsoTillMasterData:
        AddLogToMaster();
        break;
    default:
        break;
    }
    // Runs after every item that reaches the switch, whether a case handled it or not, but never
    // after a subsystem handler returned true.
    ApplyWorkedColumns(); // a contest command may have changed them
}

// On the first close the lifecycle is asked; if it refuses, the event is ignored and the window
// stays open. After that, closeConfirmed_ skips the question on any later close event. The
// lifecycle closes first, then the voice keyer shuts down (the destructor calls Shutdown again),
// the keyer port is released and the log is flushed. The settings are taken and the grid layouts
// saved before the profile is written, and the skin is turned off last.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!closeConfirmed_ && !life_.FormCloseQuery()) {
        event->ignore();
        return;
    }
    closeConfirmed_ = true;
    life_.FormClose();
    voiceKeyer_->Shutdown();
    cwKeys_->ReleasePort();
    logStore_.FlushLog();
    settings_->TakeControls(); // the settings window may still be open with new values
    SaveDBGrids();
    profiles_.SaveSettings2Profile();
    ActivateSkin(false);
    event->accept();
}

// After a full recalculation, the list footers and the worked memos are redrawn from the new
// totals.
void TfrmMain::RecalculateLog() {
    scoring_->RecalculateLog();
    ShowWorkedLists();
}

void TfrmMain::ScoreLastQso() {
    scoring_->ScoreLastQso();
}

void TfrmMain::RefreshMultiplierWindow() {
    worked_->RefreshMultList();
}

// The worked-stations list is rebuilt first, and the memo is then drawn from it.
void TfrmMain::RebuildWorkedStations() {
    worked_->Stns2WS();
    worked_->UpdateWkdMemo();
}

// The station is added at once; the memo is redrawn later, through memoTimer_.
void TfrmMain::StationWorked(std::string_view call, std::string_view band, std::string_view date) {
    worked_->AddWorkedStation(call, band, date);
    memoTimer_.start();
}

void TfrmMain::ClearRateChart() {
    Ch1_->clearSeries();
}

// The serial number comes with the entry line.
void TfrmMain::showRecentFiles(const std::vector<std::string>& paths) {
    // One of them may be the action being triggered: it goes when its signal is done.
    for (QAction* action : recentActions_) {
        logMenu_->removeAction(action);
        action->deleteLater();
    }
    recentActions_.clear();
    // From the third place of the log menu on.
    QAction* before = logMenu_->actions().value(2);
    // If the menu has fewer than three actions, value(2) gives nullptr, and insertAction then
    // appends. Every path is inserted before the same action, so the paths keep their order: A and
    // B end up as A, then B.
    for (const std::string& path : paths) {
        const QString name =
            QString::fromStdString(std::filesystem::path(path).filename().string());
        // The menu shows only the file name. The full path is stored as the action's data, and it
        // is captured by value for MRUMenuClick.
        auto* action = new QAction(name, logMenu_);
        action->setData(QString::fromStdString(path));
        connect(action, &QAction::triggered, this,
                [this, path] { logCommands_->MRUMenuClick(path); });
        logMenu_->insertAction(before, action);
        recentActions_.push_back(action);
    }
}

// Opens a modeless window showing the lines joined with newlines in one label. WA_DeleteOnClose
// frees the window however it is closed.
void TfrmMain::showLogAnalysis(const std::vector<std::string>& lines) {
    auto* window = new QDialog(this);
    window->setObjectName("frmLogAnalys");
    window->setWindowTitle(QStringLiteral("Logganalys"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    QStringList text;
    for (const std::string& line : lines)
        text << Q(line);
    auto* label = new QLabel(text.join('\n'), window);
    label->setObjectName("lblAnalys");
    layout->addWidget(label);
    auto* ok = new QPushButton(QStringLiteral("OK"), window);
    connect(ok, &QPushButton::clicked, window, &QDialog::close);
    layout->addWidget(ok);
    window->show();
}

std::optional<std::pair<std::string, std::string>>
TfrmMain::askMtManualEntry(std::string_view mode, std::string_view date) {
    return AskMtManualEntry(this, mode, date);
}

// The map comes with its own subsystem.
void TfrmMain::stopSimulator() {
    simulator_->StopSimulator();
}

void TfrmMain::ShowNextSerial() {
    entryLogic_->ShowNextSerial();
}

// Builds the QSO logger, then the entry logic on top of it, the entry keys on the entry line, and
// the log commands. The log commands are then handed to the contest commands as their log queries.
void TfrmMain::BuildEntryLogic(const Deps& deps) {
    logger_ = std::make_unique<TQsoLogger>(session_, dm_, *this, *scoring_, logStore_, *this, *this,
                                           *this, deps.clock);
    entryLogic_ = std::make_unique<TEntryLogic>(session_, dm_, *this, dialogs_, *cwKeys_, *logger_,
                                                logTime_, bandMode_, *scoring_, *sacWorked_, *this);
    entryKeys_ = new TEntryKeys(*entry_, *entryLogic_, session_.Station, *this);
    // These send their keys to eventFilter, which takes Esc back to the callsign.
    for (QObject* list : std::initializer_list<QObject*>{
             DupeGrid_, wkdMemos_->memo(WkdMemo::WkdMemo40), wkdMemos_->memo(WkdMemo::WkdMemo80)})
        list->installEventFilter(this);
    // Rows that make the callsign being typed a duplicate are red with yellow text.
    logCommands_ = std::make_unique<TLogCommands>(
        TLogCommands::Deps{session_, dm_, *this, *this, dialogs_, deps.clock, contests_, life_,
                           logStore_, *scoring_, *worked_, *this, bandMode_, *this, deps.appFolder,
                           [this](const std::vector<std::string>& lines) {
                               cabrilloEditor_->Show("Cabrillo Import", lines);
                           },
                           progress_});
    contests_.SetLogQueries(logCommands_.get());
    // Each duplicate-grid row gets its background and text colour from entryLogic_; rows it does
    // not mark get the fixed background with black text.
    dupeModel_->setRowColors([this](int row) {
        return entryLogic_->IsWorkedDupeRow(row)
                   ? std::pair{QColor(Qt::red), QColor(Qt::yellow)}
                   : std::pair{QColor(0xB3, 0xD8, 0xFF), QColor(Qt::black)};
    });
}

// Handles only ShortcutOverride and KeyPress, and both are QKeyEvents, so the cast below holds. Qt
// sends ShortcutOverride to the focus widget before it matches shortcuts. If that event is
// accepted, the key goes to the widget as a key press; if it stays unaccepted, the shortcut runs.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Every key pressed in the callsign field is reported to the keyer, and the key still goes on
    // to the field.
    if (watched == entry_->control(Field::edCall) && event->type() == QEvent::KeyPress)
        cwKeys_->edCallKeyPress();
    if (watched == MasterLV_ && event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
        setFocus(Field::edCall);
        return true;
    }
    // Esc in the duplicate grid, the worked-squares grid and the worked-stations lists goes
    // back to the callsign.
    const bool backToCall = watched == DupeGrid_ || watched == Adv_ ||
                            watched == wkdMemos_->memo(WkdMemo::WkdMemo40) ||
                            watched == wkdMemos_->memo(WkdMemo::WkdMemo80);
    if (backToCall && event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
        if (isPanelEnabled(Panel::pnlEntry))
            setFocus(Field::edCall);
        return true;
    }
    // Esc in the worked-squares grid is the grid's own, as it is in the other grids.
    if (watched == Adv_ && event->type() == QEvent::ShortcutOverride &&
        key->key() == Qt::Key_Escape) {
        // Accepting the override makes Esc reach the grid as a key press instead of triggering a
        // window shortcut.
        event->accept();
        return true;
    }
    // Page Up and Page Down scroll the log grid instead of changing the speed.
    if (watched == RxDBGrid1_ && event->type() == QEvent::ShortcutOverride &&
        key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown)) {
        event->accept();
        return true;
    }
    // Ctrl+B and Ctrl+V step the band even where a text field would paste.
    if (event->type() == QEvent::ShortcutOverride && key->modifiers() == Qt::ControlModifier &&
        (key->key() == Qt::Key_B || key->key() == Qt::Key_V))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Opens the given page, which may be empty, and brings the window to the front. A control is
// focused only when one is named.
void TfrmMain::openSettings(std::string_view page, std::string_view control) {
    settings_->Open(page);
    frmProperty_->show();
    frmProperty_->raise();
    frmProperty_->activateWindow();
    if (!control.empty())
        frmProperty_->setFocus(control);
}

} // namespace tarvo
