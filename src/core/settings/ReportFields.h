#pragma once

namespace tarvo {

// The entry line's report boxes, refilled from the default reports when a profile brings
// new ones. Band and mode switching owns those boxes and implements it.
class ReportFields {
public:
    virtual ~ReportFields() = default;
    virtual void RefreshReportFields() = 0;
};

} // namespace tarvo
