#pragma once

#include "radio/RigLink.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace tarvo {

// The rig panel "Rig info": what each radio last reported, and the way to its settings.
class TfrmRig : public QWidget, public RigPanelView {
    Q_OBJECT
public:
    explicit TfrmRig(std::function<void()> openDialog, QWidget* parent = nullptr);

    void setRigLabel(int radio, RigLabel label, std::string_view text) override;
    QLabel* label(int radio, RigLabel label) const;
    QPushButton* dialogButton() const { return btnDialog_; }

private:
    static constexpr std::size_t LabelCount = 6;
    std::array<std::array<QLabel*, LabelCount>, 2> labels_{};
    QPushButton* btnDialog_ = nullptr;
};

} // namespace tarvo
