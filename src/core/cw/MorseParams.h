#pragma once

namespace tarvo {

enum class TKey { Break, DTR, LPT, K8055 };

// The keyer's parameters as the keying thread uses them. Percentages are of a dot.
struct TMorseParams {
    int Speed = 80;
    int LPTAddress = 890;
    int DashPct = 300;
    bool Reverse = false;
    bool SToneEnabled = true;
    int SToneFreq = 440;
    TKey Key = TKey::LPT;
    bool KeyingEnabled = true;
    bool PTTEnabled = false;
    int Burst = 150;
    int PTTDelay = 100;
    int PTTThreshold = 100;
    int BitPausePct = 100;
    int CharPausePct = 200;
    int WordPause = 4;
};

} // namespace tarvo
