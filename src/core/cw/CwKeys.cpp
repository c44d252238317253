/*
 * Runs the main window's CW keys on top of the keyer TMorse, the voice keyer and auto-CQ. actF
 * sends a function-key memory expanded by TCwMessages, or plays a voice message, and actEscCW
 * stops auto-CQ, voice and keying. The speed keys, the PTT and tone buttons and the settings
 * controls write the keyer and copy what it holds into TStationSettings, the settings view and the
 * button captions. The keyer's events set the lamps and TLogg::Transmitting, and the end of a CW
 * message hands over to auto-CQ's pause.
 */
#include "cw/CwKeys.h"

#include "text/Text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarvo {

namespace {

// Esc in these only goes back to the callsign; a second Esc there stops the keyer.
constexpr std::array<std::string_view, 7> FocusOnlyControls = {
    "edNumRe", "edMsgRe", "WkdMemo40", "WkdMemo80", "MasterLV", "edRstRe", "ClusGrid"};
constexpr std::array<std::string_view, 4> EntryControls = {"edCall", "edNumSe", "edMsgSe",
                                                           "DupeGrid"};
constexpr int MinSpeed = 10;

template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string OnOff(bool on) {
    return on ? "På" : "Av";
}

} // namespace

TCwKeys::TCwKeys(Deps deps) : d_(deps) {}

void TCwKeys::actF(int n) {
    TLogg& L = d_.logg;
    // While a voice message plays, no key sends anything, not even CW.
    if (voice_ != nullptr && voice_->VoicePlaying())
        return;
    // For F1 .. F10 the voice keyer comes before CW when it is on and set, so RunCwKey and
    // RunVoiceKey end in the same choice.
    if (n <= 10 && L.VoiceKeyerOn && voice_ != nullptr) {
        // A key pressed in auto-CQ's pause ends the repeat, as in CW.
        if (d_.autoCq.Counting())
            d_.autoCq.Off();
        voice_->PlayVoiceMessage(n);
        return;
    }
    const std::string& memory = d_.station.Mem.at(static_cast<std::size_t>(n - 1));
    if (n <= 10) {
        if (!L.CwOn)
            return;
        // A key pressed during auto-CQ's pause or while something is keyed first runs actEscCW.
        // Unless the log grid is being edited, that switches auto-CQ off, so a send started by
        // TAutoCq::actAutoCQ in those states stays a single send.
        if (d_.autoCq.Counting() || L.Transmitting)
            actEscCW();
    } else {
        if (L.Mode == "PH" || !L.CwOn)
            return;
        // The Ctrl keys cut off what is being keyed but leave auto-CQ running; they read Mem[10]
        // .. Mem[19].
        d_.morse.StopMorse();
    }
    // Set at once rather than on the keyer's MorseStart, so a key pressed right after this one
    // already sees a send in progress.
    L.Transmitting = true;
    // The leading space makes the keyer start with a word pause once PTT is on.
    d_.morse.SendMorse(" " + d_.messages.Parse_Msg(memory));
}

// Works in three levels. While the log grid is edited, nothing happens. With the focus in a
// focus-only control, auto-CQ and voice stop but the keyer goes on. Otherwise, with a log open,
// keying stops, auto-CQ goes back to F1 and the lamp turns green.
void TCwKeys::actEscCW() {
    if (d_.view.logGridEditing())
        return;
    d_.autoCq.Off();
    // PTT is let go whatever has the focus.
    if (voice_ != nullptr)
        voice_->StopVoice();
    const std::string focused = d_.view.focusedControl();
    if (IsOneOf(FocusOnlyControls, focused)) {
        d_.main.setFocus(Field::edCall);
        return;
    }
    TLogg& L = d_.logg;
    if (!L.LogOpen)
        return;
    d_.view.setLampColor(Lamp::Shape1, LampGreen);
    d_.autoCq.Reset();
    d_.morse.StopMorse();
    L.Transmitting = false;
    // Entry controls take the focus back only while the entry panel is enabled, and the receive
    // grid always does; any other control keeps the focus.
    const bool inEntry = IsOneOf(EntryControls, focused) && d_.main.isPanelEnabled(Panel::pnlEntry);
    if (inEntry || focused == "RxDBGrid1")
        d_.main.setFocus(Field::edCall);
}

bool TCwKeys::actSpeedPlus() {
    return StepSpeed(+1);
}
bool TCwKeys::actSpeedMinus() {
    return StepSpeed(-1);
}

// The key is taken everywhere but the two receive controls, even with CW off. The step is clamped
// at MinSpeed: speed 12 with step 5 going down gives 10.
bool TCwKeys::StepSpeed(int direction) {
    const std::string focused = d_.view.focusedControl();
    if (focused == "RxDBGrid1" || focused == "RxRichEdit1")
        return false;
    if (d_.logg.CwOn)
        SpeedSet(std::max(MinSpeed, d_.morse.Speed() + direction * d_.station.SpinEdCWSteg));
    return true;
}

void TCwKeys::SpeedSet(int speed) {
    // Stores the speed read back from the keyer, not the argument, so the profile and the caption
    // show what the keyer holds.
    d_.morse.SetSpeed(speed);
    d_.station.CWSpeed = d_.morse.Speed();
    d_.main.setButtonText(Button::btnCWSpeed, "Speed: " + std::to_string(d_.morse.Speed()));
}

// std::exchange sets the flag on the first call, so only the first key press counts. If neither CW
// nor the voice keyer is on then, the function keys stay as they were.
void TCwKeys::edCallKeyPress() {
    // In phone the keys play the voice messages.
    if (std::exchange(callKeyPressed_, true) || !(d_.logg.CwOn || d_.logg.VoiceKeyerOn))
        return;
    d_.main.setActionListActive(ActionList::FunctionKeys, true);
}

// Copies the new state into the profile and into CheckBox4, so a later ApplyKeyerSettings sets the
// same value again.
void TCwKeys::btnPTTClick() {
    const bool on = !d_.morse.PTT_Enabled();
    d_.morse.SetPTT_Enabled(on);
    d_.station.CheckBox4 = on;
    d_.settings.setChecked("CheckBox4", on);
    ShowKeyerStatus();
}

void TCwKeys::btnCWToneClick() {
    const bool on = !d_.morse.SToneEnabled();
    d_.morse.SetSToneEnabled(on);
    d_.station.CheckBox1 = on;
    d_.settings.setChecked("CheckBox1", on);
    ShowKeyerStatus();
}

void TCwKeys::ShowKeyerStatus() {
    d_.main.setButtonText(Button::btnCWSpeed, "Speed: " + std::to_string(d_.morse.Speed()));
    d_.main.setButtonText(Button::btnPTT, "PTT : " + OnOff(d_.morse.PTT_Enabled()));
    d_.main.setButtonText(Button::btnCWTone, "CW Tone: " + OnOff(d_.morse.SToneEnabled()));
    d_.view.setKeyerOff(!d_.morse.Enabled());
}

void TCwKeys::Minnen1Click() {
    const bool show = !d_.view.memoriesVisible();
    d_.view.setMemoriesVisible(show);
    d_.main.setMenuCaption(MenuItem::Minnen1, show ? "Göm CW minnen" : "&Visa CW minnen");
}

// The question follows the state before the change, and No changes nothing. The function-key
// actions are switched together with CW.
void TCwKeys::CW1Click() {
    TLogg& L = d_.logg;
    const bool on = !L.CwOn;
    const std::string_view question = L.CwOn ? "Vill du Stänga AV CW" : "Vill du Slå PÅ CW";
    if (d_.dialogs.message(question, DlgKind::Confirmation, DlgButtons::YesNo) != DlgResult::Yes)
        return;
    L.CwOn = on;
    d_.main.setMenuCaption(MenuItem::CW1, on ? "Stäng av CW" : "Slå på CW");
    d_.main.setActionListActive(ActionList::FunctionKeys, on);
}

void TCwKeys::ResetCOM1Click() {
    d_.morse.ClearPortLines();
}

// CheckBox2 and ComboBox1 are handled here, not by ApplyKeyerSettings. Any port name containing
// "COM" keys by DTR, and every other name keys by LPT.
void TCwKeys::SetUpPort() {
    ApplyKeyerSettings();
    TMorse& m = d_.morse;
    const bool on = d_.settings.checked("CheckBox2");
    m.SetEnabled(on);
    m.SetKeyingEnabled(on);
    m.SetComPort(d_.settings.text("ComboBox1"));
    m.SetKey(Contains(m.ComPort(), "COM") ? TKey::DTR : TKey::LPT);
    if (on) {
        m.ClosePort();
        // Nothing keys while the port opens and its lines are cleared.
        m.SetKeyingEnabled(false);
        m.OpenPort();
        m.ClearPortLines();
        m.SetKeyingEnabled(true);
    }
    ShowKeyerStatus();
}

void TCwKeys::ReleasePort() {
    TMorse& m = d_.morse;
    m.StopMorse();
    if (!m.Enabled())
        return;
    m.ClearPortLines();
    m.ClosePort();
}

void TCwKeys::SetKeyingOn(bool on) {
    TMorse& m = d_.morse;
    if (on) {
        m.SetEnabled(true);
        m.SetKeyingEnabled(true);
        // Before start-up has set the port up, the set-up opens it.
        if (d_.display.SettingsApplied && !m.PortOpen())
            OpenPort();
    } else if (m.Enabled()) {
        m.StopMorse();
        m.ClearPortLines();
        m.ClosePort();
        m.SetKeyingEnabled(false);
        m.SetEnabled(false);
    }
    ShowKeyerStatus();
}

// Replays each control through KeyerControlChange as if it had changed, then applies the stored
// CWSpeed last.
void TCwKeys::ApplyKeyerSettings() {
    for (std::string_view control :
         {"TrackBar2", "SpinEdit3", "SpinEdit4", "SpinEdit1", "SpinEdit2", "ComboBox3", "ComboBox4",
          "ComboBox5", "CheckBox3", "CheckBox4", "CheckBox1", "edLptBaseAddress"})
        KeyerControlChange(control);
    d_.morse.SetSpeed(d_.station.CWSpeed);
}

void TCwKeys::KeyerControlChange(std::string_view control) {
    PropertyView& v = d_.settings;
    TMorse& m = d_.morse;
    // A text that does not parse gives no value, and then the weight or the pause stays as it was.
    const auto dots = [&v](std::string_view box) { return ParseDecimal(v.text(box), ",."); };
    if (control == "TrackBar2")
        m.SetSToneFreq(v.value(control));
    else if (control == "SpinEdit3")
        m.SetPTT_Delay(v.value(control));
    else if (control == "SpinEdit4")
        m.SetPTT_Threshold(v.value(control));
    else if (control == "SpinEdit1")
        m.SetBurst(v.value(control));
    else if (control == "SpinEdit2")
        m.SetWordPause(v.value(control));
    else if (control == "ComboBox3" && dots(control))
        m.SetWeight(*dots(control));
    else if (control == "ComboBox4" && dots(control))
        m.SetCharPause(*dots(control));
    else if (control == "ComboBox5" && dots(control))
        m.SetBitPause(*dots(control));
    else if (control == "CheckBox2")
        SetKeyingOn(v.checked(control));
    else if (control == "CheckBox3")
        m.SetReverseKeying(v.checked(control));
    else if (control == "edLptBaseAddress") {
        if (const auto address = ParseInteger(v.text(control)))
            m.SetLPTBaseAddress(*address);
    } else if (control == "CheckBox4" || control == "CheckBox1") {
        if (control == "CheckBox4")
            m.SetPTT_Enabled(v.checked(control));
        else
            m.SetSToneEnabled(v.checked(control));
        ShowKeyerStatus();
    } else if (control == "ComboBox1") {
        OpenPort();
    } else if (control == "Button1") {
        Button1Click();
    } else if (control == "Button2") {
        Button2Click();
    } else if (control == "edAutoCQDelay") {
        d_.autoCq.DelaySettingExit(v.decimal(control));
    }
}

// Only the first three characters choose the key: "COM3" keys by DTR, "LPT1" by LPT, and any other
// name keeps the key already set.
void TCwKeys::OpenPort() {
    TMorse& m = d_.morse;
    const std::string port = d_.settings.text("ComboBox1");
    // A keyer switched off only takes the choice; switching it on opens the port.
    if (m.Enabled())
        m.ClosePort();
    m.SetComPort(port);
    const std::string_view head = std::string_view(port).substr(0, 3);
    if (Contains(head, "COM"))
        m.SetKey(TKey::DTR);
    else if (Contains(head, "LPT"))
        m.SetKey(TKey::LPT);
    if (m.Enabled())
        m.OpenPort();
}

void TCwKeys::Button1Click() {
    // The test text gets no leading space and does not set Transmitting.
    d_.morse.SendMorse(d_.messages.Parse_Msg(Trim(d_.settings.text("Edit1"))));
}

void TCwKeys::Button2Click() {
    d_.morse.StopMorse();
}

void TCwKeys::PTTStart() {
    d_.view.setLampColor(Lamp::Shape1, LampRed);
    d_.logg.Transmitting = true;
}

void TCwKeys::PTTReady() {
    d_.view.setLampColor(Lamp::Shape1, LampGreen);
    d_.logg.Transmitting = false;
}

void TCwKeys::MorseStart() {
    d_.logg.Transmitting = true;
}

// Only this event hands over to auto-CQ; PTTReady only turns the lamp green.
void TCwKeys::MorseReady() {
    d_.view.setLampColor(Lamp::Shape1, LampGreen);
    d_.logg.Transmitting = false;
    if (d_.autoCq.On())
        d_.autoCq.MessageEnded();
}

void TCwKeys::KeyDown() {
    d_.view.setLampColor(Lamp::Shape2, LampRed);
}
void TCwKeys::KeyUp() {
    d_.view.setLampColor(Lamp::Shape2, LampGreen);
}

void TCwKeys::SpeedChanged() {
    d_.main.setButtonText(Button::btnBand, d_.logg.Band);
    ShowKeyerStatus();
}

// Entry-line text gets no leading space, and Transmitting waits for the keyer's MorseStart.
void TCwKeys::SendCw(std::string_view message) {
    d_.morse.SendMorse(d_.messages.Parse_Msg(message));
}

void TCwKeys::ClearCwBuffer() {
    d_.morse.StopMorse();
}
void TCwKeys::RunCwKey(int n) {
    actF(n);
}
void TCwKeys::RunVoiceKey(int n) {
    actF(n);
}
void TCwKeys::StopSending() {
    actEscCW();
}
bool TCwKeys::AutoCqOn() const {
    return d_.autoCq.On();
}

} // namespace tarvo
