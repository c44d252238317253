#pragma once

#include "map/Karta.h"
#include "map/QtMapPicture.h"

#include <QWidget>

#include <array>
#include <functional>

class QLabel;

namespace tarvo {

// The picture of the map, drawn at its own size; its mouse goes to the map's logic once
// attached.
class TImageMap : public QWidget {
    Q_OBJECT
public:
    TImageMap(const TQtMapPicture& picture, QWidget* parent);
    void setKarta(TKarta* karta) { karta_ = karta; }
    void setMouseAttached(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const TQtMapPicture& picture_;
    TKarta* karta_ = nullptr;
    bool attached_ = false;
};

// The tab "Karta": the picture in a box it can be dragged in, and the status bar `SB2`.
class TKartaView : public QWidget, public KartaView {
    Q_OBJECT
public:
    explicit TKartaView(QWidget* parent = nullptr);

    TQtMapPicture& picture() { return picture_; }
    TImageMap* imageMap() const { return ImageMap_; }
    QWidget* scrollBox() const { return ScrollBox_; }
    QLabel* statusPanel(int index) const { return SB2_.at(static_cast<std::size_t>(index)); }
    void setKarta(TKarta& karta);

    void showPicture() override;
    bool pictureSeen() const override;
    void setPicturePos(int left, int top) override;
    int clientWidth() const override;
    int clientHeight() const override;
    void setMapEnabled(bool on) override;
    void showReadOut(const TMapReadOut& readOut) override;
    void setMapChecked(MapChoice choice) override;

    // "Välj karta" ticks its item in the window's menu.
    std::function<void(MapChoice)> onMapChecked;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TQtMapPicture picture_;
    TKarta* karta_ = nullptr;
    QWidget* ScrollBox_ = nullptr;
    TImageMap* ImageMap_ = nullptr;
    QWidget* bar_ = nullptr;
    std::array<QLabel*, 4> SB2_{};
};

} // namespace tarvo
