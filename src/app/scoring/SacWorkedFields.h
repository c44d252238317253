#pragma once

#include "scoring/SacScoring.h"

#include <QWidget>

#include <map>

class QLabel;

namespace tarvo {

// The worked-before fields of the SAC tab: the bands on which the callsign being typed
// was worked, and those of its country. TSacScoring::ShowSacWorked writes them.
class TSacWorkedFields : public QWidget, public SacWorkedView {
    Q_OBJECT
public:
    explicit TSacWorkedFields(QWidget* parent = nullptr);

    QLabel* field(SacWorkedField f) const { return fields_.at(f); }

    void setWorkedText(SacWorkedField field, std::string_view text) override;

private:
    std::map<SacWorkedField, QLabel*> fields_;
};

} // namespace tarvo
