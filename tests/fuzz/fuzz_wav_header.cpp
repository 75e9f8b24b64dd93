// SPDX-License-Identifier: MIT
// Any bytes as the first bytes of a spoken reading: the reader finds no playing time, or one that
// is finite, not negative and at most 2^32 - 1 seconds, and only for a RIFF/WAVE file. Once it
// has found the time, more bytes after them do not change it (the player reads only the head of
// the file), and it never reads past the bytes it was given.
#include "animation/wav_info.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view header(reinterpret_cast<const char *>(data), size);
    const std::optional<double> seconds = wavDurationSeconds(header);
    if (!seconds)
        return 0;
    if (!std::isfinite(*seconds) || *seconds < 0 || *seconds > 4294967295.0)
        std::abort();
    if (header.substr(0, 4) != "RIFF" || header.substr(8, 4) != "WAVE")
        std::abort();
    const std::string longer = std::string(header) + std::string(64, '\xA5');
    if (wavDurationSeconds(longer) != seconds)
        std::abort();
    return 0;
}
