/*
 * Declares the main window, a QMainWindow that also implements the view and event interfaces the
 * logic objects call back into: the entry line, status bar, menus and panels, the profile layout,
 * log events, the maps, log files, the keyer and the rig panel. The window owns the session, the
 * data module and the logic objects, as direct members or through unique_ptr. Most widgets are Qt
 * children, reached through raw pointers or through enum-keyed maps. The order in which members
 * are declared sets the order of construction for the constructor's initializer list, and the
 * reverse order of destruction.
 */
#pragma once

#include "astro/LocCalc.h"
#include "audio/AudioDevices.h"
#include "audio/VoiceKeyer.h"
#include "callsigns/MasterEditor.h"
#include "callsigns/MasterTableModel.h"
#include "cw/AutoCq.h"
#include "cw/CwKeys.h"
#include "cw/CwMessages.h"
#include "cw/Morse.h"
#include "cw/QtProcessLauncher.h"
#include "cw/Simulator.h"
#include "export/CabrilloCommands.h"
#include "export/CabrilloEditor.h"
#include "layout/TLayout.h"
#include "logstore/LogGrid.h"
#include "logstore/LogStore.h"
#include "logstore/LogTableModel.h"
#include "logstore/TDM1.h"
#include "map/AdvGrid.h"
#include "map/Karta.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MonotonicClock.h"
#include "platform/SpotSocket.h"
#include "radio/BandKeys.h"
#include "radio/BandMode.h"
#include "radio/RigLink.h"
#include "radio/RigServers.h"
#include "reports/ReportCommand.h"
#include "scoring/Scoring.h"
#include "scoring/WorkedWindows.h"
#include "session/ContestCommands.h"
#include "session/EntryLayout.h"
#include "session/EntryLine.h"
#include "session/EntryLogic.h"
#include "session/LogCommands.h"
#include "session/LogQso.h"
#include "session/LogTime.h"
#include "session/MainLifecycle.h"
#include "session/SpotCommands.h"
#include "session/TSession.h"
#include "settings/NetworkProbe.h"
#include "settings/Profile.h"
#include "settings/ProfileStore.h"
#include "settings/Propagation.h"
#include "settings/SecretStore.h"
#include "settings/SettingsWindow.h"
#include "spots/SpotTableModel.h"
#include "state/GeoDisplay.h"
#include "state/MainView.h"
#include "summary/Summary.h"
#include "summary/SummaryLinks.h"

#include <QActionGroup>
#include <QMainWindow>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

// Only declared here, because the members hold these Qt types by pointer.
class QDockWidget;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace tarvo {

// The main window: owns the session and draws it; all behaviour lives in core.
class TLogGridView;
// Declared only, since the window holds these by pointer or by unique_ptr. For the unique_ptr
// members, the full types are needed where the destructor is defined, in the .cpp file.
class TMasterGridView;
class TMtScorePanel;
class TNacPanel;
class TSacPanel;
class TSacRatePanel;
class TSacWorkedFields;
class TNrauRatePanel;
class TNrauDistrictGrid;
class TNrauCountryList;
class TRateChart;
class TImportProgress;
class TfrmRatePerHour;
class TMultForm;
class TfrmWkdStns;
class TfrmDxccMult;
class TWkdMemos;
class TWorkedListsAdapter;
class TfrmMasterData;
class TfrmProperty;
class TEntryKeys;
class TfrmCabrillo;
class TfrmSendMail;
class TCwStatus;
class TfrmMinnen;
class TfrmKeybCW;
class TfrmSpeed;
class TfrmRig;
class TClusGridView;
class TfrmSpotBands;
class TAdvGridView;
class TKartaView;
class TSoundRecorder;
class TfrmLocator;
class TfrmPropagation;
class TfrmVoiceKeyer;
class TfrmSummary;
class TUtilityWindows;
class TfrmRaveReport;

class TfrmMain : public QMainWindow,
                 public MainView,
                 public LogEvents,
                 public ProfileLayout,
                 public NacMapView,
                 public SquareMarks,
                 public GeoDisplay,
                 public LogFilesView,
                 public CwKeysView,
                 public RigPanelView {
    Q_OBJECT
public:
    // Services handed in from outside. dialogs must outlive the window, because dialogs_ keeps a
    // reference to it.
    struct Deps {
        Dialogs& dialogs;
        const Clock& clock;
        // Both folders are copied in, and both are handed to PrepareAppFolder at start-up.
        std::filesystem::path appFolder;
        std::filesystem::path dataFolder;
        SecretStore& secrets;
        NetworkProbe& network;
        // The keyer's lines; this machine's serial and parallel ports when none are given.
        KeyLines* keyLines = nullptr;
    };

    explicit TfrmMain(Deps deps, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // These accessors dereference unique_ptrs or return child pointers. Those for objects made in
    // the constructor body are valid only once the constructor has finished.
    TSession& session() { return session_; }
    TContestCommands& contests() { return contests_; }
    TMainLifecycle& lifecycle() { return life_; }
    TDM1& dm() { return dm_; }
    TLogStore& logStore() { return logStore_; }
    TEntryLogic& entryLogic() { return *entryLogic_; }
    TLogCommands& logCommands() { return *logCommands_; }
    TfrmCabrillo* frmCabrillo() const { return frmCabrillo_; }
    TfrmSendMail* frmSendMail() const { return frmSendMail_; }
    TfrmRaveReport* frmRaveReport() const { return frmRaveReport_; }
    TMorse& morse() { return *morse_; }
    TCwKeys& cwKeys() { return *cwKeys_; }
    TAutoCq& autoCq() { return *autoCq_; }
    TCwStatus* cwStatus() const { return cwStatus_; }
    TfrmMinnen* frmMinnen() const { return frmMinnen_; }
    TfrmKeybCW* frmKeybCW() const { return frmKeybCW_; }
    TfrmSpeed* frmSpeed() const { return frmSpeed_; }
    TVoiceKeyer& voiceKeyer() { return *voiceKeyer_; }
    TfrmVoiceKeyer* frmVoiceKeyer() const { return frmVoiceKeyer_; }
    // The recently used logs in the log menu, in their order.
    QList<QAction*> recentFileActions() const { return recentActions_; }
    TLogGridView* logGrid() const { return RxDBGrid1_; }
    TLogGridView* dupeGrid() const { return DupeGrid_; }
    TProfileStore& profiles() { return profiles_; }
    TSettingsWindow& settingsWindow() { return *settings_; }
    TfrmProperty* frmProperty() const { return frmProperty_; }
    TfrmMasterData* frmMasterData() const { return frmMasterData_; }
    TMtScorePanel* scorePanel() const { return pnlMT_; }
    TScoring& scoring() { return *scoring_; }
    TWorkedWindows& worked() { return *worked_; }
    TMultForm* multForm() const { return multForm_; }
    TfrmWkdStns* wkdStns() const { return wkdStns_; }
    TfrmDxccMult* dxccMult() const { return dxccMult_; }
    TfrmRatePerHour* ratePerHour() const { return ratePerHour_; }
    TMasterGridView* masterGrid() const { return MasterGrid_; }
    QListWidget* masterList() const { return MasterLV_; }
    // at() throws std::out_of_range for an item BuildMenus did not create; panel, button and label
    // behave the same with their own maps.
    QAction* action(MenuItem m) const { return actions_.at(m); }
    TEntryLine& entryLine() const { return *entry_; }
    QTabWidget& tabs() const { return *tabs_; }
    QWidget* panel(Panel p) const { return panels_.at(p); }
    QPushButton* button(Button b) const { return buttons_.at(b); }
    // Valid indexes are 0 to 3; any other index throws std::out_of_range through vector::at.
    QLabel* statusPanel(int index) const {
        return statusPanels_.at(static_cast<std::size_t>(index));
    }
    QLabel* label(Label l) const { return labels_.at(l); }

    using QMainWindow::setEnabled;
    using QMainWindow::setFocus;
    using QMainWindow::setVisible;

    // EntryLineView
    void setText(Field f, std::string_view text) override;
    std::string text(Field f) const override;
    void setVisible(Field f, bool on) override;
    void setEnabled(Field f, bool on) override;
    void setReadOnly(Field f, bool on) override;
    void setColor(Field f, FieldColor c) override;
    void setLeft(Field f, int x) override;
    void setWidth(Field f, int w) override;
    void setTabStop(Field f, bool on) override;
    void setTabOrder(const std::vector<Field>& order) override;
    void setFocus(Field f) override;
    void setTextColor(Field f, TextColor c) override;
    void flashColor(Field f, FieldColor c, int milliseconds) override;
    std::optional<Field> focusedField() const override;
    void processEvents() override;
    void setMasterList(const std::vector<std::string>& calls) override;
    // StatusBarView
    void setButtonText(Button b, std::string_view text) override;
    void setStatusPanel(int index, std::string_view text) override;
    // MainView
    void setMenuEnabled(MenuItem m, bool on) override;
    void setMenuChecked(MenuItem m, bool on) override;
    void setMenuVisible(MenuItem m, bool on) override;
    void setMenuCaption(MenuItem m, std::string_view caption) override;
    std::string menuCaption(MenuItem m) const override;
    bool menuChecked(MenuItem m) const override;
    void setTabVisible(Tab t, bool on) override;
    void setTabCaption(Tab t, std::string_view caption) override;
    void setPanelVisible(Panel p, bool on) override;
    bool panelVisible(Panel p) const override;
    void setPanelEnabled(Panel p, bool on) override;
    bool isPanelEnabled(Panel p) const override;
    void setEntryPanelAtTop(bool top) override;
    void setLabelText(Label l, std::string_view text) override;
    void setTimerRunning(Timer t, bool on) override;
    bool timerRunning(Timer t) const override;
    void setActionListActive(ActionList l, bool on) override;
    void closeWindow() override;
    void openSettings(std::string_view page, std::string_view control) override;
    // ProfileLayout: the window and grid layout keep their sections here.
    void LoadSection(std::string_view section, const TIniFile& ini) override;
    void SaveSection(std::string_view section, TIniFile& ini) override;
    void RestoreGrids(const TIniFile& ini) override;
    void ApplySkin() override;
    // LogEvents
    void RecalculateLog() override;
    void ScoreLastQso() override;
    void RefreshMultiplierWindow() override;
    void RebuildWorkedStations() override;
    void StationWorked(std::string_view call, std::string_view band,
                       std::string_view date) override;
    void ClearRateChart() override;
    void ShowNextSerial() override;
    // NacMapView
    void setDxDot(std::string_view locator) override;
    // LogFilesView
    void showRecentFiles(const std::vector<std::string>& paths) override;
    void showLogAnalysis(const std::vector<std::string>& lines) override;
    std::optional<std::pair<std::string, std::string>>
    askMtManualEntry(std::string_view mode, std::string_view date) override;
    void stopSimulator() override;
    // The grids' sections of the current profile (TfrmMainLayout.cpp).
    void SaveDBGrids() override;
    // The form without an ini is the one the settings timer calls two seconds after it is started.
    void RestoreGrids() override;
    // CwKeysView
    void setLampColor(Lamp lamp, int color) override;
    std::string focusedControl() const override;
    bool logGridEditing() const override;
    void setMemoriesVisible(bool on) override;
    bool memoriesVisible() const override;
    void showSpeedWindow() override;
    void setKeyerOff(bool off) override;
    // SquareMarks
    void SokMultis(std::string_view grid, std::string_view band) override;
    void ClearSquares() override;
    // GeoDisplay: the grid and the map of TfrmMainMap.cpp.
    void SetBMP(std::string_view key) override;
    void ClearMap() override;
    void SetDotsFromLogfile() override;
    void SetDxDot(std::string_view text) override;
    // Both dereference unique_ptrs, so they need BuildMap to have run.
    TAdvGrid& advGrid() { return *adv_; }
    TKarta& karta() { return *karta_; }
    TAdvGridView* adv() const { return Adv_; }
    TKartaView* kartaView() const { return kartaView_; }
    TfrmLocator* frmLocator() const { return frmLocator_; }
    TfrmPropagation* frmPropagation() const { return frmPropagation_; }
    TSoundRecorder& soundRecorder() { return *soundRecorder_; }
    // RigPanelView
    void setRigLabel(int radio, RigLabel label, std::string_view text) override;
    TfrmRig* rigPanel() const { return frmRig_; }
    TRigLink& rigLink() { return rigLink_; }
    TSpotCommands& spots() { return *spots_; }
    TClusGridView* clusGrid() const { return ClusGrid_; }
    TfrmSpotBands* spotBands() const { return frmSpotBands_; }
    // The summary sheet's window, and the state of an action list (TfrmMainSummary.cpp).
    TfrmSummary* frmSummary() const { return frmSummary_; }
    bool actionListActive(ActionList l) const;
    // The calendars, the help window and the font commands (TfrmMainUtilities.cpp).
    TUtilityWindows& utilities() { return *utilities_; }
    // Where the program takes spots; empty when it takes none.
    const std::filesystem::path& spotSocket() const { return spotSocket_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildCentral();
    QWidget* BuildLogGrids(QWidget* parent);
    void BuildMasterPanels(QWidget* parent);
    void AddLogToMaster();
    // The score panels, the tool windows and the scoring behind them (TfrmMainScoring.cpp).
    void BuildScorePanels(QWidget* parent, QVBoxLayout* side);
    void BuildScoring(const Deps& deps);
    void DeleteScoringWindows();
    // Also runs after each RunCommand that reaches its switch.
    void ApplyWorkedColumns();
    bool RunScoringCommand(MenuItem m);
    bool RunScoring(MenuItem m);
    // The lists' footers and the worked-callsign memos after a recalculation.
    void ShowWorkedLists();
    void BuildStatusBar();
    void BuildEntryLogic(const Deps& deps);
    // The keyer, its keys and windows, and the simulator (TfrmMainCw.cpp).
    void BuildCw(const Deps& deps);
    void BuildCwActions();
    void BuildCwWindows();
    bool RunCwCommand(MenuItem m);
    // The export commands and their editor window (TfrmMainExports.cpp).
    void BuildExports(const Deps& deps);
    bool RunExportCommand(MenuItem m);
    // The radio link, its servers and the rig panel (TfrmMainRadio.cpp).
    void BuildRadio();
    bool RunRadioCommand(MenuItem m);
    void OpenRigDialog();
    // The factory rigLink_ uses for each radio; the caller takes ownership of the returned link.
    std::unique_ptr<TRigctldRadio> ConnectRadio(int radio, TRigctldRadio::Changed changed);
    // The spot grid, its filter window and the spot socket (TfrmMainSpots.cpp).
    QWidget* BuildSpotPanel(QWidget* parent);
    void ListenForSpots();
    void ReceiveSpots();
    bool RunSpotCommand(MenuItem m);
    // The worked-squares grid and the map (TfrmMainMap.cpp).
    void BuildMapViews(QWidget* central, QVBoxLayout* side);
    void BuildMap(const Deps& deps);
    void StartMap();
    bool RunMapCommand(MenuItem m);
    // The locator calculator and the propagation window (TfrmMainAstro.cpp).
    void BuildAstro(const Deps& deps);
    bool RunAstroCommand(MenuItem m);
    // The QSO recorder (TfrmMainRecorder.cpp).
    bool RunRecorderCommand(MenuItem m);
    // The voice keyer over the sound system (TfrmMainVoice.cpp).
    void BuildVoiceKeyer(const Deps& deps);
    bool RunVoiceCommand(MenuItem m);
    // The look kept in the profile, the skins and the font commands (TfrmMainLayout.cpp).
    void BuildLayout(const Deps& deps);
    void ApplyMainLayout();
    void ApplyGrids();
    void ActivateSkin(bool on);
    void SetSkin(bool on);
    void ChooseFont(QWidget* control);
    bool RunLayoutCommand(MenuItem m);
    // The contest summary sheet (TfrmMainSummary.cpp).
    void BuildSummary(const Deps& deps);
    bool RunSummaryCommand(MenuItem m);
    // The calendars, help, about box, web page and font commands (TfrmMainUtilities.cpp).
    void BuildUtilities(const Deps& deps);
    bool RunUtilityCommand(MenuItem m);
    // The printed log and its preview (TfrmMainReport.cpp).
    void BuildReport(const Deps& deps);
    bool RunReportCommand(MenuItem m);
    void RunCommand(MenuItem m);
    QTimer& timer(Timer t);
    const QTimer& timer(Timer t) const;

    // Taken from Deps; referenced, not owned.
    Dialogs& dialogs_;
    // Declared before every member built from it, so it exists when they are constructed and
    // outlives them all.
    TSession session_;
    // Default-constructed, because the constructor's initializer list does not name it.
    TRigServers rigServers_;
    // Built before bandMode_ although it is handed bandMode_, because declaration order, not the
    // initializer list, decides.
    TRigLink rigLink_;
    TBandMode bandMode_;
    TEntryLayout layout_;
    TContestCommands contests_;
    TMainLifecycle life_;
    // logStore_ and logGridLogic_ take it in their constructors, so it must stay declared above
    // them.
    TDM1 dm_;
    TLogStore logStore_;
    TLogGrid logGridLogic_;
    // Owned here, not by Qt, so that they let go of the log's cursors before the log goes.
    std::unique_ptr<TLogTableModel> logModel_;
    std::unique_ptr<TLogTableModel> dupeModel_;
    std::unique_ptr<TSpotTableModel> spotModel_;
    std::unique_ptr<TSpotCommands> spots_;
    TClusGridView* ClusGrid_ = nullptr;
    TfrmSpotBands* frmSpotBands_ = nullptr;
    TSpotReceiver spotReceiver_;
    TAdvGridView* Adv_ = nullptr;
    TKartaView* kartaView_ = nullptr;
    std::unique_ptr<TAdvGrid> adv_;
    std::unique_ptr<TKarta> karta_;
    TfrmLocator* frmLocator_ = nullptr;
    std::unique_ptr<TLocCalc> locCalc_;
    TfrmPropagation* frmPropagation_ = nullptr;
    std::unique_ptr<TPropagation> propagation_;
    std::unique_ptr<TSoundRecorder> soundRecorder_;
    std::filesystem::path spotSocket_;
    // Built from life_ and bandMode_, which are both declared above it.
    TProfileStore profiles_;
    TLogTime logTime_;
    TBandKeys bandKeys_;
    // Created in the constructor body before settings_, which is built from it. The destructor
    // clears its onKeyerControl and deletes it by hand.
    TfrmProperty* frmProperty_ = nullptr;
    std::unique_ptr<TSettingsWindow> settings_;
    std::unique_ptr<TMasterTableModel> masterModel_;
    TMasterGridView* MasterGrid_ = nullptr;
    QListWidget* MasterLV_ = nullptr;
    TfrmMasterData* frmMasterData_ = nullptr;
    std::unique_ptr<TMasterEditor> masterEditor_;
    TMtScorePanel* pnlMT_ = nullptr;
    TNacPanel* pnlNAC_ = nullptr;
    TSacPanel* pnlSAC_ = nullptr;
    TSacRatePanel* pnlSacRate_ = nullptr;
    TNrauRatePanel* pnlNrauRate_ = nullptr;
    TRateChart* Ch1_ = nullptr;
    TSacWorkedFields* sacWorked_ = nullptr;
    TNrauDistrictGrid* Adv1_ = nullptr;
    TNrauCountryList* nrauCountries_ = nullptr;
    TWkdMemos* wkdMemos_ = nullptr;
    TImportProgress* progress_ = nullptr;
    std::vector<std::string> masterCalls_; // what MasterLV lists
    TfrmRatePerHour* ratePerHour_ = nullptr;
    TMultForm* multForm_ = nullptr;
    TfrmWkdStns* wkdStns_ = nullptr;
    TfrmDxccMult* dxccMult_ = nullptr;
    std::unique_ptr<TWorkedWindows> worked_;
    std::unique_ptr<TWorkedListsAdapter> workedLists_;
    std::unique_ptr<TScoring> scoring_;
    // The keyer: its lines and clock go after it.
    std::unique_ptr<KeyLines> keyLines_;
    std::unique_ptr<SideTone> sideTone_;
    MonotonicClock morseClock_;
    std::unique_ptr<TMorse> morse_;
    std::unique_ptr<TCwMessages> cwMessages_;
    std::unique_ptr<TAutoCq> autoCq_;
    std::unique_ptr<TCwKeys> cwKeys_;
    QtProcessLauncher processes_;
    std::unique_ptr<TSimulator> simulator_;
    TCwStatus* cwStatus_ = nullptr;
    TfrmMinnen* frmMinnen_ = nullptr;
    QDockWidget* minnenDock_ = nullptr;
    TfrmKeybCW* frmKeybCW_ = nullptr;
    TfrmSpeed* frmSpeed_ = nullptr;
    // The voice keyer goes before the sound system it plays through.
    std::unique_ptr<WavePlayer> voicePlayer_;
    std::unique_ptr<AudioCapture> voiceCapture_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<VolumeTool> volumeTool_;
    std::unique_ptr<TVoiceKeyer> voiceKeyer_;
    TfrmVoiceKeyer* frmVoiceKeyer_ = nullptr;
    TfrmRig* frmRig_ = nullptr;
    TfrmSummary* frmSummary_ = nullptr;
    std::unique_ptr<TSummaryLinks> summaryLinks_;
    std::unique_ptr<TSummary> summary_;
    std::unique_ptr<TUtilityWindows> utilities_;
    bool reconnectRigs_ = false; // once the settings window closes
    // logger_, entryLogic_ and logCommands_ are declared after scoring_, cwKeys_ and worked_, so
    // they are destroyed before the objects they were built from.
    std::unique_ptr<TQsoLogger> logger_;
    std::unique_ptr<TEntryLogic> entryLogic_;
    // A raw child pointer that the destructor deletes before the entry fields go.
    TEntryKeys* entryKeys_ = nullptr;
    std::unique_ptr<TLogCommands> logCommands_;
    TfrmCabrillo* frmCabrillo_ = nullptr;
    TfrmSendMail* frmSendMail_ = nullptr;
    std::unique_ptr<TCabrilloEditor> cabrilloEditor_;
    std::unique_ptr<TCabrilloCommands> cabrilloCommands_;
    TfrmRaveReport* frmRaveReport_ = nullptr;
    std::unique_ptr<TReportCommand> reportCommand_;
    // The log menu, where showRecentFiles inserts recentActions_ ahead of its third action.
    QMenu* logMenu_ = nullptr;
    QList<QAction*> recentActions_;

    // Holds every QAction BuildMenus made, keyed by item, including actions in no menu.
    std::map<MenuItem, QAction*> actions_;
    // Filled by BuildMenus with the items the table marks available, plus Utskrift.
    std::set<MenuItem> available_;
    TEntryLine* entry_ = nullptr;
    TLogGridView* RxDBGrid1_ = nullptr;
    TLogGridView* DupeGrid_ = nullptr;
    QVBoxLayout* centralLayout_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::map<Tab, QWidget*> tabPages_;
    std::map<Panel, QWidget*> panels_;
    std::map<Button, QPushButton*> buttons_;
    std::map<Label, QLabel*> labels_;
    std::vector<QLabel*> statusPanels_;
    // Value members with no Qt parent. Their handlers are connected in the constructor with this
    // window as context.
    QTimer statusTimer_, setValueTimer_, rateTimer_, autoCQTimer_;
    // The worked-call memos are rebuilt once the logged QSO is done, not during it.
    QTimer memoTimer_;
    QActionGroup functionKeyActions_{this};
    // Parented to the window by its initializer; the constructor adds the band-key actions to it.
    QActionGroup otherActions_{this};
    // Set by closeEvent once the lifecycle has agreed, so a repeated close is not asked again.
    bool closeConfirmed_ = false;
    TLayout look_;
    TPlacement mainShown_;      // where the window stood once placed from look_
    bool placedHidden_ = false; // placed while hidden: it takes its size when shown
    bool glyphsWarmed_ = false;
    std::filesystem::path skinFolder_;
};

} // namespace tarvo
