#pragma once

#include "map/MapPicture.h"

#include <QImage>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace tarvo {

// A map picture in memory, decoded by Qt's image plugins (GIF, JPEG, BMP). Pictures larger
// than MaxMapPixels are refused before they are decoded. The file last decoded is kept, so
// that loading it again while it is unchanged costs a copy; circles are stamped from one
// drawn once per size and colour, so that a log's thousands of dots cost no painter each.
class TQtMapPicture : public MapPicture {
public:
    static constexpr qint64 MaxMapPixels = 25'000'000;

    std::string Load(const std::filesystem::path& file, std::string_view format) override;
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void Ellipse(int x1, int y1, int x2, int y2, TRgb fill) override;
    void TextOut(int x, int y, std::string_view text, TRgb color) override;
    void Line(int x1, int y1, int x2, int y2) override;

    const QImage& Image() const { return image_; }

private:
    // What identifies a file's content well enough to reuse its decoding.
    struct TFileStamp {
        std::filesystem::path Path;
        std::uintmax_t Size = 0;
        std::filesystem::file_time_type Written;
        bool operator==(const TFileStamp&) const = default;
    };
    // A drawn pixel of a circle, from the circle's top left corner.
    struct TStampPixel {
        int X = 0;
        int Y = 0;
        QRgb Color = 0;
    };
    const std::vector<TStampPixel>& Circle(int width, int height, TRgb fill);

    QImage image_;
    QImage decoded_;
    std::optional<TFileStamp> decodedFrom_;
    std::map<std::tuple<int, int, TRgb>, std::vector<TStampPixel>> circles_;
};

} // namespace tarvo
