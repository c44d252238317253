#include "session/RandomMessage.h"

namespace tarvo {

std::string SetRandomMessage(const Clock& clock) {
    const auto ticks = clock.nowUtc().time_since_epoch().count();
    std::mt19937 gen(static_cast<std::mt19937::result_type>(ticks));
    return DrawLetterGroup(gen);
}

} // namespace tarvo
