#pragma once

#include "cw/MorseParams.h"
#include "platform/Dialogs.h"
#include "platform/KeyLines.h"
#include "platform/MorseClock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// Progress of a transmission. Raised on the keying thread, one at a time; a handler
// must never wait for the keying thread (the app posts the work to its own thread).
struct TMorseEvents {
    std::function<void(const std::string& CharSent, int Count)> OnCharSent;
    std::function<void()> OnPTTStart;
    std::function<void()> OnPTTReady;
    std::function<void()> OnMorseStart;
    std::function<void()> OnMorseReady;
    std::function<void(int BurstStep, int Speed)> OnSpeedChanged;
    std::function<void()> OnSToneStart;
    std::function<void()> OnSToneStop;
    std::function<void()> OnKeyDown;
    std::function<void()> OnKeyUp;
};

class TGlobale;
class TKeying;

// The keyer: turns text into Morse and keys the lines from its own thread. All
// operations and setters are called from the user-interface thread; a running
// transmission takes changed parameters before its next symbol. Text is UTF-8.
class TMorse {
public:
    struct Deps {
        KeyLines& lines;
        SideTone& tone;
        MorseClock& clock;
        Dialogs& dialogs;
        // Lets the user interface handle what is pending while a send waits its turn.
        std::function<void()> processMessages;
    };

    explicit TMorse(Deps deps);
    // Stops keying and waits for the keying thread.
    ~TMorse();
    TMorse(const TMorse&) = delete;
    TMorse& operator=(const TMorse&) = delete;

    // Set before the first transmission.
    TMorseEvents Events;

    void SendMorse(std::string_view text);
    // One typed character in keyboard mode; "\b" takes back the last one not yet keyed.
    void AddKeyboardChar(std::string_view ch);
    void StopMorse();
    bool OpenPort();
    void ClosePort();
    void ClearPTTLine();
    void ClearPortLines();
    // No keying thread is running.
    bool Ready() const;

    // The serial port of the last OpenPort is open.
    bool PortOpen() const { return portOpen_; }

    bool Enabled() const { return enabled_; }
    // Disabling arms the one "not enabled" box of this cause; enabling ends the cause.
    void SetEnabled(bool on);
    const std::string& ComPort() const { return comPort_; }
    void SetComPort(std::string_view port) { comPort_ = port; }
    int DeltaSpeed() const { return deltaSpeed_; }
    void SetDeltaSpeed(int step) { deltaSpeed_ = step; }

    bool KeyingEnabled() const;
    void SetKeyingEnabled(bool on);
    TKey Key() const;
    void SetKey(TKey key);
    bool ReverseKeying() const;
    void SetReverseKeying(bool on);
    int SToneFreq() const;
    void SetSToneFreq(int hz);
    bool SToneEnabled() const;
    void SetSToneEnabled(bool on);
    int Speed() const;
    void SetSpeed(int cpm);
    int LPTBaseAddress() const;
    void SetLPTBaseAddress(int address);
    double Weight() const;
    void SetWeight(double dots);
    int Burst() const;
    void SetBurst(int cpm);
    int PTT_Threshold() const;
    void SetPTT_Threshold(int ms);
    int PTT_Delay() const;
    void SetPTT_Delay(int ms);
    bool PTT_Enabled() const;
    void SetPTT_Enabled(bool on);
    double BitPause() const;
    void SetBitPause(double dots);
    double CharPause() const;
    void SetCharPause(double dots);
    int WordPause() const;
    void SetWordPause(int dots);
    bool KeyboardMorse() const;
    void SetKeyboardMorse(bool on);

private:
    bool CheckEnabled();
    void StartKeying(std::string_view text);
    // Sets a parameter and hands it to a running transmission.
    template <class T> void Share(T TMorseParams::*field, T value);
    void StopAndWait();

    Deps deps_;
    std::unique_ptr<TGlobale> g_;
    std::unique_ptr<TKeying> keying_;
    TMorseParams props_;
    bool enabled_ = true;
    bool notEnabledTold_ = false;
    bool portOpen_ = false;
    std::string comPort_ = "COM1";
    int deltaSpeed_ = 5;
    bool keyboardMorse_ = false;
    // The text of a send waiting for the running one to end.
    std::optional<std::string> pending_;
    bool waiting_ = false;
};

} // namespace tarvo
