#pragma once

#include <optional>
#include <string>

namespace tarvo {

// What the session asks of the open log when it restores contest, band and mode.
class LogQueries {
public:
    virtual ~LogQueries() = default;
    // "name-percentage", or "Okänd" when the rows name no contest.
    virtual std::string RecogniseContest() = 0;
    // Own call, "-", contest and mode read from a log file name.
    virtual std::string ContestByFileName(const std::string& path) = 0;
    // Band and mode of the last row; empty for an empty log.
    virtual std::optional<std::string> LastBand() = 0;
    virtual std::optional<std::string> LastMode() = 0;
};

} // namespace tarvo
