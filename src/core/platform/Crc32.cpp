#include "platform/Crc32.h"

#include <array>
#include <cstring>

namespace tarvo {

namespace {

// Tables[0] is the bytewise table; Tables[k] advances a byte through k more zero bytes,
// so that eight bytes are taken in one step (a log file is checked whole when it is read
// and when it is written).
using TTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TTables MakeTables() {
    TTables t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (std::size_t k = 1; k < t.size(); ++k)
        for (std::size_t n = 0; n < 256; ++n)
            t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    return t;
}

constexpr TTables Tables = MakeTables();

std::uint32_t Byte(const char* p, int i) {
    return static_cast<unsigned char>(p[i]);
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFU;
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t low =
            c ^ (Byte(p, 0) | Byte(p, 1) << 8 | Byte(p, 2) << 16 | Byte(p, 3) << 24);
        c = Tables[7][low & 0xFF] ^ Tables[6][(low >> 8) & 0xFF] ^ Tables[5][(low >> 16) & 0xFF] ^
            Tables[4][low >> 24] ^ Tables[3][Byte(p, 4)] ^ Tables[2][Byte(p, 5)] ^
            Tables[1][Byte(p, 6)] ^ Tables[0][Byte(p, 7)];
    }
    for (; n > 0; --n, ++p)
        c = Tables[0][(c ^ Byte(p, 0)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

} // namespace tarvo
