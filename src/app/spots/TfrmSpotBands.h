#pragma once

#include "spots/SpotBands.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;

namespace tarvo {

// The window "Spot Filter": one tick per band. Its button keeps the ticks and closes the
// window; a click on the group keeps them and leaves it open.
class TfrmSpotBands : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSpotBands(QWidget* parent = nullptr);

    // Called with the ticks to keep.
    std::function<void(const TSpotBands::Ticks&)> onSetSpotBands;

    void ShowTicks(const TSpotBands::Ticks& ticks);
    TSpotBands::Ticks Ticks() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetSpotBands();

    QGroupBox* group_ = nullptr;
    std::array<QCheckBox*, 15> boxes_{};
};

} // namespace tarvo
