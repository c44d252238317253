#include "map/QtMapPicture.h"

#include <QFile>
#include <QFont>
#include <QImageReader>
#include <QPainter>

namespace tarvo {

namespace {

QColor Color(TRgb rgb) {
    return QColor::fromRgb(static_cast<QRgb>(rgb));
}

// Whether the file ends as a whole picture of its format does: a GIF with its trailer, a
// JPEG with its end-of-image marker.
bool EndsWhole(const std::filesystem::path& file, const QByteArray& format) {
    const std::string_view end = format == "gif" ? std::string_view("\x3B", 1)
                                 : format == "jpeg" || format == "jpg"
                                     ? std::string_view("\xFF\xD9", 2)
                                     : std::string_view();
    if (end.empty())
        return true;
    QFile f(QString::fromStdString(file.string()));
    if (!f.open(QIODevice::ReadOnly) || f.size() < static_cast<qint64>(end.size()) ||
        !f.seek(f.size() - static_cast<qint64>(end.size())))
        return false;
    return f.read(static_cast<qint64>(end.size())) ==
           QByteArray(end.data(), static_cast<qsizetype>(end.size()));
}

} // namespace

std::string TQtMapPicture::Load(const std::filesystem::path& file, std::string_view format) {
    std::error_code ec;
    const TFileStamp stamp{file, std::filesystem::file_size(file, ec),
                           std::filesystem::last_write_time(file, ec)};
    if (!ec && decodedFrom_ == stamp) {
        image_ = decoded_;
        return {};
    }
    QImageReader reader(QString::fromStdString(file.string()),
                        QByteArray(format.data(), static_cast<qsizetype>(format.size())).toLower());
    const QSize size = reader.size();
    if (!size.isValid())
        return reader.errorString().toStdString();
    if (qint64{size.width()} * size.height() > MaxMapPixels)
        return "bilden är för stor (" + std::to_string(size.width()) + " × " +
               std::to_string(size.height()) + " bildpunkter)";
    QImage image;
    if (!reader.read(&image))
        return reader.errorString().toStdString();
    // The decoders draw what they got of a file cut short and call it a picture.
    if (!EndsWhole(file, reader.format()))
        return "filen är avkortad";
    decoded_ = image.convertToFormat(QImage::Format_RGB32);
    decodedFrom_ = ec ? std::nullopt : std::optional<TFileStamp>(stamp);
    image_ = decoded_;
    return {};
}

// The circle is drawn once per size and colour; its drawn pixels are kept as a list, to be
// stamped wherever a dot goes.
const std::vector<TQtMapPicture::TStampPixel>& TQtMapPicture::Circle(int width, int height,
                                                                     TRgb fill) {
    auto [at, added] = circles_.try_emplace({width, height, fill});
    if (added) {
        QImage circle(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
        circle.fill(Qt::transparent);
        {
            QPainter p(&circle);
            p.setPen(Qt::black);
            p.setBrush(Color(fill));
            // The box's right and bottom edges lie outside, as the pen's width adds one.
            p.drawEllipse(QRect(0, 0, width - 1, height - 1));
        }
        for (int y = 0; y < circle.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(circle.constScanLine(y));
            for (int x = 0; x < circle.width(); ++x)
                if (qAlpha(row[x]) == 255)
                    at->second.push_back({x, y, row[x]});
        }
    }
    return at->second;
}

// Without antialiasing every pixel of the circle is either drawn whole or not at all, so
// stamping its drawn pixels gives what drawing it in place gives.
void TQtMapPicture::Ellipse(int x1, int y1, int x2, int y2, TRgb fill) {
    if (image_.isNull() || x2 <= x1 || y2 <= y1)
        return;
    const std::vector<TStampPixel>& circle = Circle(x2 - x1, y2 - y1, fill);
    uchar* bits = image_.bits();
    const qsizetype line = image_.bytesPerLine();
    const int width = image_.width();
    const int height = image_.height();
    for (const TStampPixel& pixel : circle) {
        const int x = x1 + pixel.X;
        const int y = y1 + pixel.Y;
        if (x >= 0 && x < width && y >= 0 && y < height)
            reinterpret_cast<QRgb*>(bits + y * line)[x] = pixel.Color;
    }
}

void TQtMapPicture::TextOut(int x, int y, std::string_view text, TRgb color) {
    QPainter p(&image_);
    QFont font = p.font();
    font.setPointSize(8);
    p.setFont(font);
    p.setPen(Color(color));
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()),
               QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TQtMapPicture::Line(int x1, int y1, int x2, int y2) {
    QPainter p(&image_);
    p.setPen(Qt::black);
    p.drawLine(x1, y1, x2, y2);
}

} // namespace tarvo
