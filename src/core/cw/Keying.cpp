/*
 * Runs one transmission on its own thread. Start launches Execute, which reads keyboard or send
 * mode from the shared TGlobale once and then walks an element string of '1', '0', '#', WordSpace,
 * '_', '>' and '<' symbols, switching the key line, sidetone and PTT as it goes. Timing is
 * absolute: Sleep pushes deadline_ forward and sleeps until it, so processing time does not
 * stretch the elements. Refresh copies parameters and elements from TGlobale whenever Changed is
 * set. Every state change is marked in TGlobale and handed to the event handlers by Deliver
 * outside the lock.
 */
#include "cw/Keying.h"

#include "cw/MorseTable.h"
#include "platform/MonotonicClock.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {

// Cap on the shared keyboard queue; anything beyond it is cut off after each keyed symbol.
constexpr std::size_t MaxQueued = 1000;
// How far, in microseconds, the deadline may trail the clock before Sleep pulls it forward.
constexpr std::int64_t StallMicros = 20'000;

// Port byte written to the LPT address on key down; it differs with PTT in use.
std::uint8_t LptKeyDown(bool ptt) {
    return ptt ? 5 : 1;
}
std::uint8_t LptKeyUp(bool ptt) {
    return ptt ? 13 : 8;
}

// Speed markers are never counted by CountChar, so they must be removed before taking the first
// count characters for OnCharSent.
std::string WithoutSpeedMarks(std::string text) {
    std::erase_if(text, [](char c) { return c == '<' || c == '>'; });
    return text;
}

} // namespace

TKeying::TKeying(Deps deps) : d_(deps) {}

// Destruction blocks until Execute has returned, so the thread never outlives the members it uses.
TKeying::~TKeying() {
    if (thread_.joinable())
        thread_.join();
}

void TKeying::Start() {
    // The lambda captures this, so the object must stay put until joined; copying is deleted for
    // that reason.
    thread_ = std::thread([this] { Execute(); });
}

void TKeying::Execute() {
    RequestRealtimePriority();
    // The first Sleep then counts from the moment the thread starts.
    deadline_ = d_.clock.NowMicros();
    {
        std::lock_guard lock(d_.g.cs);
        // The mode is read once per thread; switching it means a stop and a new thread.
        keyboard_ = d_.g.Keyboard;
    }
    if (keyboard_)
        RunKeyboard();
    else
        RunSend();
}

// Keys the whole element string once. Parameters are re-read before every symbol. On a stop, PTT
// is dropped after its tail and the loop ends without a final count or MorseReady, since StopMorse
// has already marked MorseReady.
void TKeying::RunSend() {
    Refresh();
    if (p_.PTTEnabled)
        PttOn();
    // pos is 1-based, so MorseStart fires only when the very first symbol is a dot or dash.
    for (std::size_t pos = 1; pos <= elements_.size(); ++pos) {
        if (!Refresh()) {
            if (p_.PTTEnabled)
                PttOff(true);
            break;
        }
        const char symbol = elements_[pos - 1];
        switch (symbol) {
        case '>':
        case '<':
            SpeedMarker(symbol);
            break;
        case '1':
        case '0':
            if (pos == 1)
                Notify(Note::MorseStart);
            Element(symbol, true);
            break;
        case '#':
            // Gap after a character: at Speed 80 the dot is 75 ms, and 200% makes it 150 ms, on
            // top of the element pause already waited.
            Sleep(dot_ * p_.CharPausePct / 100);
            CountChar();
            break;
        // BuildElementString puts no '#' next to a space, so a word space counts both the
        // character before it and the space itself.
        case WordSpace:
            CountChar();
            Sleep(dot_ * p_.WordPause);
            CountChar();
            break;
        case '_':
            CountChar();
            Sleep(dot_ * p_.WordPause / 2);
            CountChar();
            break;
        default:
            break;
        }
    }
    // Counts the last character, which has no '#' after it.
    if (!terminated_) {
        CountChar();
        Notify(Note::MorseReady);
        if (p_.PTTEnabled)
            PttOff(true);
    }
    // Set even after a stop, so TMorse::Ready and every wait on it come to an end.
    std::lock_guard lock(d_.g.cs);
    d_.g.Ready = true;
    d_.g.Changed = true;
}

void TKeying::RunKeyboard() {
    // Characters typed while a stopped thread was still ending start it again.
    do {
        KeyUntilStopped();
    } while (RestartForQueued());
    std::lock_guard lock(d_.g.cs);
    d_.g.Ready = true;
    d_.g.Changed = true;
}

// Restarts only while still in keyboard mode with something queued. Clearing Stop and terminated_
// and setting Changed lets the next Refresh take the queue.
bool TKeying::RestartForQueued() {
    std::lock_guard lock(d_.g.cs);
    if (!d_.g.Keyboard || d_.g.Elements.empty())
        return false;
    d_.g.Stop = false;
    d_.g.Changed = true;
    terminated_ = false;
    return true;
}

// Keys queued symbols as they arrive. Each pass re-reads the queue, keys its first symbol, then
// removes it from both the local copy and the shared queue. idle counts 1 ms polls with nothing
// queued; after PTTThreshold of them PTT is released without a tail, and pttReleased_ makes the
// next keyed symbol raise it again.
void TKeying::KeyUntilStopped() {
    Refresh();
    pttReleased_ = false;
    if (p_.PTTEnabled)
        PttOn();
    int idle = 0;
    for (;;) {
        // A tail of 0 still polls once, so a stop is always seen.
        if (idle >= std::max(1, p_.PTTThreshold)) {
            idle = 0;
            pttReleased_ = true;
            PttOff(false);
            continue;
        }
        const bool running = Refresh();
        // Idle polls follow the clock, so the first element after a pause is not hurried.
        deadline_ = std::max(deadline_, d_.clock.NowMicros());
        // A 1 ms poll step; with the deadline just pulled to now, this is a real 1 ms wait.
        Sleep(1);
        if (!running) {
            if (p_.PTTEnabled)
                PttOff(true);
            break;
        }
        if (elements_.empty()) {
            ++idle;
            continue;
        }
        const char symbol = elements_.front();
        // PTT comes back only before a symbol that keys or pauses; speed markers and '_' leave it
        // off.
        const bool pttAgain = p_.PTTEnabled && pttReleased_;
        switch (symbol) {
        case '>':
        case '<':
            SpeedMarker(symbol);
            break;
        case '1':
        case '0':
        case '#':
        case WordSpace:
            if (pttAgain) {
                PttOn();
                pttReleased_ = false;
            }
            if (symbol == '#') {
                Sleep(dot_ * p_.CharPausePct / 100);
                CountChar();
            } else if (symbol == WordSpace) {
                // In keyboard mode a word space always follows a '#' that has already waited the
                // character pause, so only the rest is waited: 4·75 − 150 = 150 ms at Speed 80.
                Sleep(dot_ * p_.WordPause - dot_ * p_.CharPausePct / 100);
                CountChar();
            } else {
                // No tone events in keyboard mode.
                Element(symbol, false);
            }
            break;
        case '_':
            Sleep(dot_ * p_.WordPause / 2);
            CountChar();
            break;
        default:
            break;
        }
        elements_.erase(0, 1);
        {
            std::lock_guard lock(d_.g.cs);
            // The shared queue loses its head only if no StopMorse emptied it since this copy was
            // taken (Emptied unchanged); otherwise its new content must stay whole.
            if (d_.g.Emptied == emptied_ && !d_.g.Elements.empty())
                d_.g.Elements.erase(0, 1);
            if (d_.g.Elements.size() > MaxQueued)
                d_.g.Elements.resize(MaxQueued);
        }
        // The poll that keyed a symbol counts toward the idle tail.
        idle = 1;
    }
}

// Reads shared state only when Changed is set; otherwise the local copies stay and only the stop
// status is returned. SpeedMarker writes its speed back to the shared P, so a re-read keeps it.
bool TKeying::Refresh() {
    std::lock_guard lock(d_.g.cs);
    if (!d_.g.Changed)
        return !terminated_;
    // A stop sticks; only RestartForQueued clears terminated_.
    if (d_.g.Stop)
        terminated_ = true;
    p_ = d_.g.P;
    elements_ = d_.g.Elements;
    emptied_ = d_.g.Emptied;
    // With keying disabled the lines are left alone, while timing, tone and events go on.
    keyingActive_ = p_.KeyingEnabled;
    d_.g.Changed = false;
    Recompute();
    return !terminated_;
}

void TKeying::Recompute() {
    // Dot in ms from characters per minute: 6000 / 80 = 75 ms. Dash is 75·300/100 = 225 ms at the
    // defaults. Speed is never below 10 here, because SetSpeed and SpeedMarker both keep it there.
    dot_ = 6000 / p_.Speed;
    dash_ = dot_ * p_.DashPct / 100;
}

void TKeying::Sleep(int ms) {
    // After a stall the elements keep their length instead of being rushed to catch up.
    deadline_ = std::max(deadline_, d_.clock.NowMicros() - StallMicros);
    // Example: with the deadline 50 ms behind the clock, it becomes now − 20 ms, so a 75 ms dot
    // ends 55 ms from now. A lag of up to 20 ms is still made up.
    deadline_ += std::int64_t{ms} * 1000;
    d_.clock.SleepUntil(deadline_);
}

void TKeying::SpeedMarker(char marker) {
    const int step = marker == '>' ? 1 : -1;
    // From 80 with Burst 150, '>' gives 230 and '<' gives 10, the floor.
    p_.Speed = step > 0 ? p_.Speed + p_.Burst : std::max(10, p_.Speed - p_.Burst);
    Recompute();
    {
        std::lock_guard lock(d_.g.cs);
        d_.g.P.Speed = p_.Speed;
        // A nonzero SpeedDir makes Deliver raise OnSpeedChanged instead of OnCharSent; the
        // character report waits for a later call.
        d_.g.SpeedDir = step;
    }
    Deliver();
}

// Keys one dot or dash, with the line and tone switched together, then waits the element pause of
// BitPausePct of a dot.
void TKeying::Element(char symbol, bool toneEvents) {
    ElementStart();
    ToneOn(toneEvents);
    Sleep(symbol == '1' ? dot_ : dash_);
    ElementEnd();
    ToneOff(toneEvents);
    Sleep(dot_ * p_.BitPausePct / 100);
}

void TKeying::ElementStart() {
    // Reverse swaps the call made at element start with the one made at element end.
    if (keyingActive_)
        p_.Reverse ? KeyUp() : KeyDown();
}

void TKeying::ElementEnd() {
    if (keyingActive_)
        p_.Reverse ? KeyDown() : KeyUp();
}

void TKeying::KeyDown() {
    // K8055 gets neither a line change nor a KeyDown event here.
    if (p_.Key == TKey::K8055)
        return;
    Notify(Note::KeyDown);
    SetKeyLine(true);
}

void TKeying::KeyUp() {
    if (p_.Key == TKey::K8055)
        return;
    SetKeyLine(false);
    Notify(Note::KeyUp);
}

void TKeying::SetKeyLine(bool down) {
    switch (p_.Key) {
    case TKey::DTR:
        d_.lines.SetSerialLine(SerialLine::DTR, down);
        break;
    case TKey::Break:
        d_.lines.SetSerialLine(SerialLine::Break, down);
        break;
    case TKey::LPT:
        // SetLPTBaseAddress keeps the address within 0..65535, so the cast loses nothing.
        d_.lines.PortOut(static_cast<std::uint16_t>(p_.LPTAddress),
                         down ? LptKeyDown(p_.PTTEnabled) : LptKeyUp(p_.PTTEnabled));
        break;
    case TKey::K8055:
        break;
    }
}

void TKeying::ToneOn(bool events) {
    if (!p_.SToneEnabled)
        return;
    if (events)
        Notify(Note::SToneStart);
    // Frequencies outside 40..5000 Hz still raise the event but start no tone.
    if (p_.SToneFreq >= 40 && p_.SToneFreq <= 5000)
        d_.tone.Start(p_.SToneFreq);
}

void TKeying::ToneOff(bool events) {
    if (!p_.SToneEnabled)
        return;
    if (events)
        Notify(Note::SToneStop);
    d_.tone.Stop();
}

void TKeying::PttOn() {
    // PTT is RTS for serial keys and a port byte for LPT. PTTDelay is waited after raising it,
    // before the first element.
    Notify(Note::PTTStart);
    if (keyingActive_) {
        if (p_.Key == TKey::LPT)
            d_.lines.PortOut(static_cast<std::uint16_t>(p_.LPTAddress), 13);
        else
            d_.lines.SetSerialLine(SerialLine::RTS, true);
    }
    Sleep(p_.PTTDelay);
}

void TKeying::PttOff(bool withTail) {
    // With a tail, PTT stays up for PTTThreshold ms after the last element.
    if (withTail)
        Sleep(p_.PTTThreshold);
    if (keyingActive_) {
        if (p_.Key == TKey::LPT)
            d_.lines.PortOut(static_cast<std::uint16_t>(p_.LPTAddress), 8);
        else
            d_.lines.SetSerialLine(SerialLine::RTS, false);
    }
    Notify(Note::PTTReady);
}

// Marks the note and delivers at once; Deliver also carries notes marked from the interface
// thread, such as StopMorse's.
void TKeying::Notify(Note n) {
    {
        std::lock_guard lock(d_.g.cs);
        d_.g.Mark(n);
    }
    Deliver();
}

void TKeying::CountChar() {
    {
        std::lock_guard lock(d_.g.cs);
        ++d_.g.SentCount;
    }
    Deliver();
}

// Takes and clears every pending note, the speed direction and the count under the lock, then
// calls handlers without it, so handlers may call TMorse setters that lock. OnCharSent gets the
// upper-cased first count characters and only when the count has grown since the last report.
// Notes fire in the fixed order of the table below, whatever order they were marked in.
void TKeying::Deliver() {
    bool pending[NoteCount];
    int direction = 0;
    int speed = 0;
    int count = 0;
    std::string charSent;
    bool charSentDue = false;
    {
        std::lock_guard lock(d_.g.cs);
        std::copy(std::begin(d_.g.Pending), std::end(d_.g.Pending), pending);
        std::fill(std::begin(d_.g.Pending), std::end(d_.g.Pending), false);
        direction = std::exchange(d_.g.SpeedDir, 0);
        speed = d_.g.P.Speed;
        count = d_.g.SentCount;
        if (direction == 0 && count > d_.g.Reported) {
            const std::string source =
                WithoutSpeedMarks(d_.g.Keyboard ? d_.g.EchoText : d_.g.SentText);
            charSent = Utf8UpperCase(Utf8Left(source, static_cast<std::size_t>(count)));
            d_.g.Reported = count;
            charSentDue = true;
        }
    }
    const TMorseEvents& e = d_.events;
    if (direction != 0) {
        if (e.OnSpeedChanged)
            e.OnSpeedChanged(direction, speed);
    } else if (charSentDue && e.OnCharSent) {
        e.OnCharSent(charSent, count);
    }
    // handlers[i] must belong to order[i]; the two tables pair by position.
    const std::function<void()>* handlers[NoteCount] = {
        &e.OnPTTStart,   &e.OnMorseStart, &e.OnMorseReady, &e.OnPTTReady,
        &e.OnSToneStart, &e.OnSToneStop,  &e.OnKeyDown,    &e.OnKeyUp};
    constexpr Note order[NoteCount] = {Note::PTTStart, Note::MorseStart, Note::MorseReady,
                                       Note::PTTReady, Note::SToneStart, Note::SToneStop,
                                       Note::KeyDown,  Note::KeyUp};
    for (int i = 0; i < NoteCount; ++i)
        if (pending[static_cast<int>(order[i])] && *handlers[i])
            (*handlers[i])();
}

} // namespace tarvo
