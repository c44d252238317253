#pragma once

#include "cw/CwKeys.h"
#include "cw/Morse.h"

#include <QObject>

#include <functional>
#include <string>

namespace tarvo {

// Hands the keyer's events, raised on its keying thread, to the user-interface thread of
// `context`; the keying thread never waits for them.
void BridgeMorseEvents(TMorse& morse, QObject* context, TCwKeys& keys,
                       std::function<void(const std::string& charSent, int count)> charSent);

} // namespace tarvo
