#pragma once

#include "platform/Clock.h"

#include <random>
#include <string>

namespace tarvo {

// Five different letters drawn uniformly from A-Z: a letter already drawn is drawn again.
template <class Generator> std::string DrawLetterGroup(Generator& gen) {
    static constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string group;
    while (group.size() < 5) {
        const char c = letters[pick(gen)];
        if (group.find(c) == std::string::npos)
            group += c;
    }
    return group;
}

// The Jultest letter group, with the generator seeded from the clock.
std::string SetRandomMessage(const Clock& clock);

} // namespace tarvo
