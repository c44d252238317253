#pragma once

#include "cw/AutoCq.h"
#include "cw/CwMessages.h"
#include "cw/Morse.h"
#include "cw/VoiceKeys.h"
#include "platform/Dialogs.h"
#include "settings/PropertyView.h"
#include "settings/TStationSettings.h"
#include "state/MainView.h"
#include "state/QsoSender.h"
#include "state/TContestDisplay.h"
#include "state/TLogg.h"

#include <string>
#include <string_view>

namespace tarvo {

// The transmit lamp and the key lamp of the main window.
enum class Lamp { Shape1, Shape2 };
inline constexpr int LampRed = 255;
inline constexpr int LampGreen = 65280;

// What the CW keys need of the main window beyond its passive view.
class CwKeysView {
public:
    virtual ~CwKeysView() = default;
    virtual void setLampColor(Lamp lamp, int color) = 0;
    // The program name of the control that has the focus ("edCall", "RxDBGrid1", ...).
    virtual std::string focusedControl() const = 0;
    // A row of the log grid is being edited.
    virtual bool logGridEditing() const = 0;
    virtual void setMemoriesVisible(bool on) = 0;
    virtual bool memoriesVisible() const = 0;
    virtual void showSpeedWindow() = 0;
    // The status line says that the keyer is switched off.
    virtual void setKeyerOff(bool off) = 0;
};

// The main window's CW: the message keys, Esc, the speed keys, the keyer's lamps and
// status captions, switching CW off and on, and the keyer's port and settings. It is
// also what the entry line sends through.
class TCwKeys final : public QsoSender {
public:
    struct Deps {
        TLogg& logg;
        // Written too: the speed and the PTT and tone switches are kept for the profile.
        TStationSettings& station;
        const TContestDisplay& display;
        MainView& main;
        CwKeysView& view;
        PropertyView& settings;
        TMorse& morse;
        TCwMessages& messages;
        TAutoCq& autoCq;
        Dialogs& dialogs;
    };
    explicit TCwKeys(Deps deps);
    // The voice keyer, which F1 .. F10 and Esc reach in the phone modes.
    void SetVoiceKeys(VoiceKeys* voice) { voice_ = voice; }

    // F1 .. F10 (n = 1..10) and Ctrl+F1 .. Ctrl+F10 (n = 11..20).
    void actF(int n);
    void actEscCW();
    // False where the keys keep their own meaning (the log grid, the text box).
    bool actSpeedPlus();
    bool actSpeedMinus();

    // The message keys come alive with the first key pressed in the callsign field.
    void edCallKeyPress();
    void btnPTTClick();
    void btnCWToneClick();
    void Minnen1Click();
    void CW1Click();
    void ResetCOM1Click();

    // At start-up, once the settings are loaded: the keyer's settings and its port.
    void SetUpPort();
    // At exit: the transmitter unkeyed and the port let go.
    void ReleasePort();
    // A keyer control of the settings window has changed, or a test button was pressed.
    void KeyerControlChange(std::string_view control);
    void Button1Click(); // "&Testa"
    void Button2Click(); // "&Avbryt"
    // The speed set elsewhere (the speed window): kept for the profile.
    void SpeedSet(int speed);
    void ShowKeyerStatus();

    // The keyer's events, on the user-interface thread.
    void PTTStart();
    void PTTReady();
    void MorseStart();
    void MorseReady();
    void KeyDown();
    void KeyUp();
    void SpeedChanged();

    // QsoSender
    void SendCw(std::string_view message) override;
    void ClearCwBuffer() override;
    void RunCwKey(int n) override;
    void RunVoiceKey(int n) override;
    void StopSending() override;
    bool AutoCqOn() const override;

private:
    bool StepSpeed(int direction);
    void OpenPort();
    // "Påslagen": the keyer on with its port open, or stopped, closed and off.
    void SetKeyingOn(bool on);
    void ApplyKeyerSettings();

    Deps d_;
    VoiceKeys* voice_ = nullptr;
    bool callKeyPressed_ = false;
};

} // namespace tarvo
