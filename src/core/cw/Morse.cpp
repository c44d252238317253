/*
 * User-interface side of the keyer. Setters keep a copy in props_ and hand each change to the
 * shared TGlobale. Sends and typed characters fill its element string and start a TKeying thread.
 * SendMorse pumps messages until the previous transmission is Ready, while keyboard mode appends
 * to the queue a running thread polls. StopMorse only flags the stop and clears the queue, and the
 * thread notices on its next Refresh. Shared fields are touched only under g_->cs.
 */
#include "cw/Morse.h"

#include "cw/Globale.h"
#include "cw/Keying.h"
#include "cw/MorseTable.h"
#include "text/Cp1252.h"
#include "text/Text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

namespace tarvo {

namespace {

constexpr std::string_view NotEnabled = "Morse is not enabled !";
constexpr std::string_view NotKeyboard = "KeyboardMorse must be set to true before sending !";
constexpr std::string_view StillKeyboard =
    "You must set KeyboardMorse to false before trying SendMorse !";

// Weight, element and character pause are kept as whole percentages of a dot.
int Percent(double dots) {
    // Rounds to the nearest percent: 2.5 dots give 250, 1.004 give 100.
    return static_cast<int>(std::lround(dots * 100));
}

// The echo text shows the Swedish letters in upper case.
std::string EchoChar(std::string_view ch) {
    if (ch == "å")
        return "Å";
    if (ch == "ä")
        return "Ä";
    if (ch == "ö")
        return "Ö";
    return std::string(ch);
}

// Takes back the last whole character of a keyboard queue: its closing '#' is dropped, then
// everything after the previous '#'. "10#0111#" becomes "10#", and a trailing word space is cut on
// its own. With no earlier '#' the queue empties.
void CutLastChar(std::string& elements) {
    if (!elements.empty() && elements.back() == '#')
        elements.pop_back();
    const auto previous = elements.find_last_of('#');
    elements.erase(previous == std::string::npos ? 0 : previous + 1);
}

} // namespace

TMorse::TMorse(Deps deps) : deps_(std::move(deps)), g_(std::make_unique<TGlobale>()) {}

TMorse::~TMorse() {
    StopAndWait();
}

// Told once while the keyer stays disabled: a box on every key would eat what is typed.
bool TMorse::CheckEnabled() {
    // exchange returns the old flag, so the box appears only on the first refusal.
    if (!enabled_ && !std::exchange(notEnabledTold_, true))
        deps_.dialogs.message(NotEnabled, DlgKind::Information, DlgButtons::Ok);
    return enabled_;
}

void TMorse::SetEnabled(bool on) {
    if (on)
        notEnabledTold_ = false;
    enabled_ = on;
}

// Getters read props_ on this thread without a lock. g_->P is what the keying thread copies on its
// next Refresh, because Changed is set.
template <class T> void TMorse::Share(T TMorseParams::*field, T value) {
    props_.*field = value;
    std::lock_guard lock(g_->cs);
    g_->P.*field = value;
    g_->Changed = true;
}

bool TMorse::Ready() const {
    std::lock_guard lock(g_->cs);
    return g_->Ready;
}

void TMorse::SendMorse(std::string_view text) {
    if (!CheckEnabled())
        return;
    if (keyboardMorse_) {
        deps_.dialogs.message(StillKeyboard, DlgKind::Warning, DlgButtons::Ok);
        return;
    }
    // A send made while an earlier one waits (the interface runs on meanwhile) takes its
    // place, and a stop cancels the waiting text: keys are keyed in the order pressed.
    pending_ = std::string(text);
    // A nested call from processMessages only replaces pending_ and returns; the outer loop starts
    // whatever is pending once Ready.
    if (waiting_)
        return;
    waiting_ = true;
    do {
        if (deps_.processMessages)
            deps_.processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (!Ready());
    waiting_ = false;
    // If StopMorse ran meanwhile, pending_ is empty and nothing starts.
    if (const std::optional<std::string> next = std::exchange(pending_, std::nullopt))
        StartKeying(*next);
}

void TMorse::StartKeying(std::string_view text) {
    // Single bytes, so each table lookup is one character.
    const std::string bytes = Utf8ToCp1252(text);
    try {
        keying_.reset(); // the previous transmission has ended: its thread only returns
        {
            std::lock_guard lock(g_->cs);
            // Notes left from the previous run are cleared so the new thread does not deliver
            // them.
            for (Note n : {Note::MorseStart, Note::MorseReady, Note::PTTStart})
                g_->Pending[static_cast<int>(n)] = false;
            // Cleared here, not by the new thread, so a stop made right after the start
            // is not lost.
            g_->Stop = false;
            g_->Ready = false;
            g_->SentCount = 0;
            g_->Changed = true;
            // In keyboard mode the queue built by AddKeyboardChar is kept.
            if (!keyboardMorse_)
                g_->Elements = BuildElementString(bytes);
            g_->SentText = AsciiUpper(text);
            g_->Reported = 0;
        }
        keying_ = std::make_unique<TKeying>(
            TKeying::Deps{*g_, deps_.lines, deps_.tone, deps_.clock, Events});
        keying_->Start();
    } catch (const std::system_error&) {
        {
            std::lock_guard lock(g_->cs);
            // Thread creation failed; Ready is restored so later sends and StopAndWait do not wait
            // forever.
            g_->Ready = true;
        }
        deps_.dialogs.message(StillKeyboard, DlgKind::Warning, DlgButtons::Ok);
    }
}

void TMorse::AddKeyboardChar(std::string_view ch) {
    if (!CheckEnabled())
        return;
    if (!keyboardMorse_) {
        deps_.dialogs.message(NotKeyboard, DlgKind::Warning, DlgButtons::Ok);
        return;
    }
    const std::string byte = Utf8ToCp1252(ch);
    // An empty conversion becomes code 0, which has no pattern.
    const unsigned char code = byte.empty() ? 0 : static_cast<unsigned char>(byte[0]);
    std::string pattern(MorsePattern(code));
    // A space's pattern is the word space itself, and the keyboard loop's word-space wait takes
    // the preceding '#' into account.
    if (code != ' ')
        pattern += '#';
    bool ready = false;
    {
        std::lock_guard lock(g_->cs);
        if (code == '\b') {
            CutLastChar(g_->Elements);
            // The echo loses one UTF-8 character, not one byte.
            if (!g_->EchoText.empty())
                g_->EchoText = Utf8Left(g_->EchoText, Utf8Length(g_->EchoText) - 1);
        } else {
            g_->Elements += pattern;
            g_->EchoText += EchoChar(ch);
        }
        g_->Changed = true;
        ready = g_->Ready;
    }
    // Ready means no thread is running. An empty text keeps the keyboard queue and launches one.
    if (ready)
        StartKeying({});
}

void TMorse::StopMorse() {
    // A waiting send is cancelled too.
    pending_.reset();
    {
        std::lock_guard lock(g_->cs);
        g_->Stop = true;
        g_->Mark(Note::MorseReady);
        g_->Mark(Note::SToneStop);
        g_->Elements.clear();
        // Tells a running KeyUntilStopped that its copy no longer matches the shared queue.
        ++g_->Emptied;
        g_->Changed = true;
        g_->EchoText.clear();
    }
    // Writes the same byte as PttOff straight away, without waiting for the thread to see the
    // stop.
    if (props_.Key == TKey::LPT)
        deps_.lines.PortOut(static_cast<std::uint16_t>(props_.LPTAddress), 8);
}

// Polls every 1 ms until the thread sets Ready, then joins it by destroying the TKeying.
void TMorse::StopAndWait() {
    StopMorse();
    while (!Ready())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    keying_.reset();
}

bool TMorse::OpenPort() {
    if (!CheckEnabled())
        return false;
    portOpen_ = deps_.lines.OpenSerial(comPort_);
    if (!portOpen_)
        return false;
    // After opening, both lines are low: key up and PTT off for serial keys. On failure, no line
    // is touched.
    deps_.lines.SetSerialLine(SerialLine::DTR, false);
    deps_.lines.SetSerialLine(SerialLine::RTS, false);
    return true;
}

void TMorse::ClosePort() {
    if (!CheckEnabled())
        return;
    deps_.lines.CloseSerial();
    portOpen_ = false;
}

void TMorse::ClearPTTLine() {
    if (CheckEnabled())
        deps_.lines.SetSerialLine(SerialLine::RTS, false);
}

void TMorse::ClearPortLines() {
    if (!CheckEnabled())
        return;
    deps_.lines.SetSerialLine(SerialLine::RTS, false);
    deps_.lines.SetSerialLine(SerialLine::DTR, false);
}

bool TMorse::KeyingEnabled() const {
    return props_.KeyingEnabled;
}
void TMorse::SetKeyingEnabled(bool on) {
    Share(&TMorseParams::KeyingEnabled, on);
}

TKey TMorse::Key() const {
    return props_.Key;
}
void TMorse::SetKey(TKey key) {
    Share(&TMorseParams::Key, key);
}

bool TMorse::ReverseKeying() const {
    return props_.Reverse;
}
void TMorse::SetReverseKeying(bool on) {
    Share(&TMorseParams::Reverse, on);
}

int TMorse::SToneFreq() const {
    return props_.SToneFreq;
}
void TMorse::SetSToneFreq(int hz) {
    Share(&TMorseParams::SToneFreq, hz);
}

bool TMorse::SToneEnabled() const {
    return props_.SToneEnabled;
}
void TMorse::SetSToneEnabled(bool on) {
    deps_.tone.Stop();
    Share(&TMorseParams::SToneEnabled, on);
}

int TMorse::Speed() const {
    return props_.Speed;
}
void TMorse::SetSpeed(int cpm) {
    // Below 10 characters per minute the dot length runs away (and 0 has none).
    if (cpm < 10)
        return;
    Share(&TMorseParams::Speed, cpm);
}

int TMorse::LPTBaseAddress() const {
    return props_.LPTAddress;
}
void TMorse::SetLPTBaseAddress(int address) {
    // Keeps the address within the 16-bit range used when writing the port.
    if (address < 0 || address > 65535)
        return;
    Share(&TMorseParams::LPTAddress, address);
}

double TMorse::Weight() const {
    return props_.DashPct / 100.0;
}
void TMorse::SetWeight(double dots) {
    // Weight is stored as the dash length in percent of a dot: 3.0 dots give 300.
    Share(&TMorseParams::DashPct, Percent(dots));
}

int TMorse::Burst() const {
    return props_.Burst;
}
void TMorse::SetBurst(int cpm) {
    if (cpm < 1 || cpm > 500)
        return;
    Share(&TMorseParams::Burst, cpm);
}

int TMorse::PTT_Threshold() const {
    return props_.PTTThreshold;
}
void TMorse::SetPTT_Threshold(int ms) {
    Share(&TMorseParams::PTTThreshold, ms);
}

int TMorse::PTT_Delay() const {
    return props_.PTTDelay;
}
void TMorse::SetPTT_Delay(int ms) {
    Share(&TMorseParams::PTTDelay, ms);
}

bool TMorse::PTT_Enabled() const {
    return props_.PTTEnabled;
}
void TMorse::SetPTT_Enabled(bool on) {
    Share(&TMorseParams::PTTEnabled, on);
}

double TMorse::BitPause() const {
    return props_.BitPausePct / 100.0;
}
void TMorse::SetBitPause(double dots) {
    const int pct = Percent(dots);
    // The element pause is limited to 1..3 dots; values outside are ignored without notice.
    if (pct < 100 || pct > 300)
        return;
    Share(&TMorseParams::BitPausePct, pct);
}

double TMorse::CharPause() const {
    return props_.CharPausePct / 100.0;
}
void TMorse::SetCharPause(double dots) {
    const int pct = Percent(dots);
    if (pct < 100 || pct > 1000)
        return;
    Share(&TMorseParams::CharPausePct, pct);
}

int TMorse::WordPause() const {
    return props_.WordPause;
}
void TMorse::SetWordPause(int dots) {
    if (dots < 1 || dots > 10)
        return;
    Share(&TMorseParams::WordPause, dots);
}

bool TMorse::KeyboardMorse() const {
    return keyboardMorse_;
}
void TMorse::SetKeyboardMorse(bool on) {
    // Any transmission is stopped first, because the thread reads the mode only when it starts.
    StopMorse();
    keyboardMorse_ = on;
    std::lock_guard lock(g_->cs);
    g_->Keyboard = on;
    g_->SentCount = 0;
    g_->Changed = true;
}

} // namespace tarvo
