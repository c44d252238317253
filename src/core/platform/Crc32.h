#pragma once

#include <cstdint>
#include <string_view>

namespace tarvo {

// CRC-32 as zlib and PNG count it (polynomial 0xEDB88320, reflected).
std::uint32_t Crc32(std::string_view bytes);

} // namespace tarvo
