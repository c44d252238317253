#pragma once

#include "map/AdvGrid.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

namespace tarvo {

// The worked-squares grid `Adv`: cells of 17 pixels over a background picture, with the
// squares' hints after a tenth of a second.
class TAdvGridView : public QWidget, public AdvGridView {
    Q_OBJECT
public:
    explicit TAdvGridView(QWidget* parent = nullptr);

    void setGrid(const TAdvGrid& grid) { grid_ = &grid; }
    void setBackground(const std::filesystem::path& picture, int left, int top) override;
    void setGridLineWidth(int width) override;
    void cellsChanged() override { update(); }

    // The hint of the cell under a point, as the grid would show it; empty for none.
    QString hintAt(QPoint pos) const;
    // The hint window, while it is shown.
    QLabel* hintWindow() const { return hint_; }
    QSize sizeHint() const override;
    // What the cells' texts are drawn in.
    QFont cellFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowHint();

    const TAdvGrid* grid_ = nullptr;
    QPixmap background_;
    QPoint backgroundAt_;
    int gridLines_ = 0;
    QTimer hintDelay_;
    QTimer hintShown_;
    QPoint hintAt_;
    QLabel* hint_ = nullptr;
};

} // namespace tarvo
