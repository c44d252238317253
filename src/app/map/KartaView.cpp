#include "map/KartaView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tarvo {

TImageMap::TImageMap(const TQtMapPicture& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
    setObjectName("ImageMap");
    setAccessibleName(QStringLiteral("Karta"));
}

void TImageMap::setMouseAttached(bool on) {
    attached_ = on;
    setMouseTracking(on);
}

void TImageMap::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, picture_.Image());
}

void TImageMap::mousePressEvent(QMouseEvent* event) {
    if (attached_ && karta_ != nullptr && event->button() == Qt::LeftButton)
        karta_->ImageMapMouseDown(event->position().toPoint().x(), event->position().toPoint().y());
    QWidget::mousePressEvent(event);
}

void TImageMap::mouseMoveEvent(QMouseEvent* event) {
    if (attached_ && karta_ != nullptr)
        karta_->ImageMapMouseMove(event->position().toPoint().x(), event->position().toPoint().y(),
                                  (event->buttons() & Qt::LeftButton) != 0);
    QWidget::mouseMoveEvent(event);
}

TKartaView::TKartaView(QWidget* parent) : QWidget(parent) {
    setObjectName("pnlKarta");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ScrollBox_ = new QWidget(this);
    ScrollBox_->setObjectName("ScrollBox");
    ImageMap_ = new TImageMap(picture_, ScrollBox_);
    layout->addWidget(ScrollBox_, 1);
    // The panels are placed by hand: their widths follow the panel's and set no minimum.
    auto* bar = new QWidget(this);
    bar->setObjectName("SB2");
    for (QLabel*& label : SB2_) {
        label = new QLabel(bar);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
    }
    bar->setFixedHeight(SB2_[0]->sizeHint().height() + 2);
    bar_ = bar;
    layout->addWidget(bar);
}

void TKartaView::setKarta(TKarta& karta) {
    karta_ = &karta;
    ImageMap_->setKarta(&karta);
}

void TKartaView::showPicture() {
    ImageMap_->resize(picture_.Image().size());
    ImageMap_->update();
}

bool TKartaView::pictureSeen() const {
    return ImageMap_->isVisible();
}

void TKartaView::setPicturePos(int left, int top) {
    ImageMap_->move(left, top);
}

int TKartaView::clientWidth() const {
    return ScrollBox_->width();
}

int TKartaView::clientHeight() const {
    return ScrollBox_->height();
}

void TKartaView::setMapEnabled(bool on) {
    ImageMap_->setEnabled(on);
}

void TKartaView::showReadOut(const TMapReadOut& readOut) {
    for (std::size_t i = 0; i < SB2_.size(); ++i)
        SB2_[i]->setText(QString::fromStdString(readOut.Panels[i]));
    // The hint's lines end in LF CR; a tool tip wants only the LF.
    ImageMap_->setToolTip(QString::fromStdString(readOut.Hint).remove(QLatin1Char('\r')));
}

void TKartaView::setMapChecked(MapChoice choice) {
    if (onMapChecked)
        onMapChecked(choice);
}

void TKartaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const std::array<int, 4> widths = TKarta::StatusPanelWidths(width());
    int left = 0;
    for (std::size_t i = 0; i < SB2_.size(); ++i) {
        const int w = std::max(0, widths[i]);
        SB2_[i]->setGeometry(left, 1, w, bar_->height() - 2);
        left += w + 2;
    }
    if (karta_ != nullptr)
        karta_->ClientResized();
}

void TKartaView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (karta_ != nullptr)
        karta_->PictureShown();
}

} // namespace tarvo
