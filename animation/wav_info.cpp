// SPDX-License-Identifier: MIT
#include "animation/wav_info.h"

#include <cstdint>

namespace fudemaru {

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

std::optional<double> wavDurationSeconds(std::string_view header) {
    if (header.size() < 12 || header.substr(0, 4) != "RIFF" || header.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<std::uint32_t> byteRate;
    std::size_t at = 12;
    while (at + 8 <= header.size()) {
        const std::string_view id = header.substr(at, 4);
        const std::uint32_t size = littleEndian32(header, at + 4);
        if (id == "fmt ") {
            if (size < 16 || at + 8 + 12 > header.size())
                return std::nullopt;
            byteRate = littleEndian32(header, at + 8 + 8);
        } else if (id == "data") {
            if (!byteRate || *byteRate == 0)
                return std::nullopt;
            return static_cast<double>(size) / *byteRate;
        }
        // Chunks are padded to an even size.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    return std::nullopt;
}

} // namespace fudemaru
