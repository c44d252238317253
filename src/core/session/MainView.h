#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Controls of the entry line, by their program names.
enum class Field {
    edCall,
    edRstRe,
    edNumRe,
    edMsgRe,
    edRSTSe,
    edNumSe,
    edMsgSe,
    lblUTC,
    edNamn,
    Slabel
};

// The seven edit fields that take part in the Tab order.
inline constexpr Field EntryFields[] = {Field::edCall,  Field::edRstRe, Field::edNumRe,
                                        Field::edMsgRe, Field::edRSTSe, Field::edNumSe,
                                        Field::edMsgSe};

// Manual: the log time while it is set by hand, red with white text. Lime marks the field
// being typed in, Yellow a duplicate, Red a field at fault or a callsign worked before.
enum class FieldColor { Window, Silver, Grey, Manual, Lime, White, Yellow, Red };
enum class TextColor { Blue, Red, White, Yellow };

enum class Tab { tabMT, tabKarta, tabSAC, tabNRAU };

enum class Panel {
    pnlMT,
    pnlMTMults, // the multiplier counters inside pnlMT
    pnlNAC,
    pnlSAC,
    pnlSacRate,
    pnlNrauRate,
    MasterGrid,
    MasterLV,
    pnlLogStatus,
    pnlEntry,
};

enum class Button {
    btnQRG,
    btnBand,
    btnMode,
    btnCWSpeed,
    btnDate,
    btnPTT,
    btnCWTone,
    btnQRB,
    btnQTF
};

// lblNumSe: the large display of the sent serial number.
enum class Label { lblGridCaption, edCs, lblNumSe };

// Every command of the main menu bar (and the map pop-up item that the status timer drives).
enum class MenuItem {
    // &Logg
    New1,
    Open1,
    CloseLog1,
    ManuellInmatning,
    Skapanylogg1,
    Oppnabefintliglogg,
    R1,
    Exportera,
    Cabrillo2,
    EDI1,
    ADIF1,
    CSV2,
    ASCII2,
    HTML1,
    XML1,
    SkickaLoggTill,
    mtsvessaseemail1,
    Avsluta2,
    // &Contest
    SSAMT1,
    NAC10m1,
    CW2,
    SSB1,
    FM1,
    Digi1,
    NAC6m1,
    NAC1441,
    NAC433MHz1,
    NAC1296MHz1,
    ScandinavianActivity1,
    NRAU1,
    SSAJULTEST1,
    Portabeltest,
    AllmnnCTYDAT1,
    FROSLTest,
    TOECWWGrid,
    AMTest,
    // &Visa
    VisaLoggstatuspanel,
    Inmatningspanelen,
    Nere1,
    Mitten1,
    KordaLocator,
    KordaStationer,
    KordaDxcc,
    Minnen1,
    VisaRadiopanelen,
    Cluster1,
    VoiceKeyer,
    SoundRecorder,
    Vagutbredning,
    MTKalender,
    NAC144Kalender,
    NAC28Kalender,
    // &Utskrift
    Utskrift,
    Loggutskrift,
    Sammanstallning1,
    // V&erktyg
    Programinstallningar,
    Locatorberakningar,
    CW1,
    ResetCOM1,
    MorseRunner,
    RedigeraMasterData,
    QsoTillMasterData,
    OmrakningNAC,
    OmrakningSAC,
    OmrakningNRAU,
    OmrakningJT,
    RaknaOmLoggen,
    RaknaRate,
    KollaTiden,
    CalcQPH,
    RecalculateAll,
    RecalcAllt,
    RecalcSac,
    Stns2WS,
    SaveGrids,
    RestoreGrids,
    AndraUtseende,
    SkinOn,
    SkinOff,
    CheckMonacoFont,
    InstallMonacoFont,
    // &Hjälp
    Hjlp1,
    Omprogrammet1,
    Webbplats,
    // map pop-up
    Markerapkartan1,
    // log-time pop-up
    StoppaRealtidsklocka1,
    BytLoggdatum1,
};

enum class Timer { Status, SetValue, Rate, AutoCQ };

// Action lists of the main window: the CW function keys, and every other shortcut.
enum class ActionList { FunctionKeys, Other };

// Passive view of the entry line.
class EntryLineView {
public:
    virtual ~EntryLineView() = default;

    virtual void setText(Field f, std::string_view text) = 0;
    virtual std::string text(Field f) const = 0;
    virtual void setVisible(Field f, bool on) = 0;
    virtual void setEnabled(Field f, bool on) = 0;
    virtual void setReadOnly(Field f, bool on) = 0;
    virtual void setColor(Field f, FieldColor c) = 0;
    virtual void setTextColor(Field f, TextColor c) = 0;
    // The colour for a while, then the window colour again.
    virtual void flashColor(Field f, FieldColor c, int milliseconds) = 0;
    virtual void setLeft(Field f, int x) = 0;
    virtual void setWidth(Field f, int w) = 0;
    virtual void setTabStop(Field f, bool on) = 0;
    // The seven edit fields in Tab order, first to last.
    virtual void setTabOrder(const std::vector<Field>& order) = 0;
    virtual void setFocus(Field f) = 0;
    // The entry field that has the focus, if any.
    virtual std::optional<Field> focusedField() const = 0;
    // Lets the window handle what is pending (repaints, queued events) before going on.
    virtual void processEvents() = 0;
    // The callsigns of the master callsign list that match the callsign being typed.
    virtual void setMasterList(const std::vector<std::string>& calls) = 0;
};

// Passive view of the status bar: its text panels and buttons.
class StatusBarView {
public:
    virtual ~StatusBarView() = default;

    virtual void setButtonText(Button b, std::string_view text) = 0;
    virtual void setStatusPanel(int index, std::string_view text) = 0;
};

// Passive view of the rest of the main window: menus, tabs, panels, labels and timers.
class MainView : public EntryLineView, public StatusBarView {
public:
    virtual void setMenuEnabled(MenuItem m, bool on) = 0;
    virtual void setMenuChecked(MenuItem m, bool on) = 0;
    virtual void setMenuVisible(MenuItem m, bool on) = 0;
    virtual void setMenuCaption(MenuItem m, std::string_view caption) = 0;
    virtual std::string menuCaption(MenuItem m) const = 0;
    virtual bool menuChecked(MenuItem m) const = 0;

    virtual void setTabVisible(Tab t, bool on) = 0;
    virtual void setTabCaption(Tab t, std::string_view caption) = 0;
    virtual void setPanelVisible(Panel p, bool on) = 0;
    virtual bool panelVisible(Panel p) const = 0;
    virtual void setPanelEnabled(Panel p, bool on) = 0;
    virtual bool isPanelEnabled(Panel p) const = 0;
    virtual void setEntryPanelAtTop(bool top) = 0;
    virtual void setLabelText(Label l, std::string_view text) = 0;

    virtual void setTimerRunning(Timer t, bool on) = 0;
    virtual bool timerRunning(Timer t) const = 0;
    virtual void setActionListActive(ActionList l, bool on) = 0;
    virtual void closeWindow() = 0;
    // Opens the settings window on a page, with the focus in one of its controls.
    virtual void openSettings(std::string_view page, std::string_view control) = 0;
};

} // namespace tarvo
