#include "platform/GridBackground.h"

#include <cstdint>

namespace tarvo {

namespace {

void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string BuiltInGridBackground() {
    constexpr int w = GridBackgroundWidth;
    constexpr int h = GridBackgroundHeight;
    constexpr int rowBytes = (w * 3 + 3) / 4 * 4;
    constexpr std::uint32_t pixelBytes = rowBytes * h;
    constexpr std::uint32_t headerBytes = 14 + 40;

    std::string bmp;
    bmp.reserve(headerBytes + pixelBytes);
    bmp += "BM";
    PutLE(bmp, headerBytes + pixelBytes, 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, headerBytes, 4);
    PutLE(bmp, 40, 4); // BITMAPINFOHEADER
    PutLE(bmp, w, 4);
    PutLE(bmp, h, 4);
    PutLE(bmp, 1, 2);
    PutLE(bmp, 24, 2);
    PutLE(bmp, 0, 4); // no compression
    PutLE(bmp, pixelBytes, 4);
    PutLE(bmp, 2835, 4); // 72 dpi
    PutLE(bmp, 2835, 4);
    PutLE(bmp, 0, 4);
    PutLE(bmp, 0, 4);

    // A pale sky-to-sea gradient with a faint square pattern, light enough for the
    // grid's coloured squares to stand out on it.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool line = x % 40 == 0 || y % 40 == 0;
            const int shade = 235 - (y * 40) / h;
            const auto blue = static_cast<char>(line ? 200 : 250);
            const auto green = static_cast<char>(line ? shade - 25 : shade);
            const auto red = static_cast<char>(line ? shade - 45 : shade - 20);
            bmp += blue;
            bmp += green;
            bmp += red;
        }
        bmp.append(rowBytes - w * 3, '\0');
    }
    return bmp;
}

} // namespace tarvo
