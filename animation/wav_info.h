// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fudemaru {

// The four bytes at `at` as the unsigned little-endian number a WAV header stores; the caller
// makes sure they are there.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at);

// Playing time in seconds of a RIFF/WAVE file whose first bytes are `header`: the size of the
// "data" chunk divided by the byte rate of the "fmt " chunk. Empty when the bytes are not such a
// file or the chunks needed are not within them.
std::optional<double> wavDurationSeconds(std::string_view header);

} // namespace fudemaru
