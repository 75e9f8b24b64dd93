// SPDX-License-Identifier: MIT
// Any bytes as the first bytes of a spoken reading: the reader finds no playing time, or one that
// is finite, not negative and at most 2^32 - 1 seconds, and only for a RIFF/WAVE file. Once it
// has found the time, more bytes after them do not change it (the player reads only the head of
// the file), and it never reads past the bytes it was given. The check before playing accepts
// only samples that lie whole within the file, last at most kMaxWavSeconds and agree with the
// duration read from the header; the same bytes as a whole file and as the head of a longer one
// are judged alike up to the length of the samples.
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
    const WavCheck whole = checkWav(header, size);
    if (whole.pcm) {
        const WavPcm &pcm = *whole.pcm;
        if (pcm.dataOffset > size || pcm.dataBytes > size - pcm.dataOffset ||
            !(pcm.seconds() >= 0 && pcm.seconds() <= kMaxWavSeconds) || !whole.problem.empty())
            std::abort();
        const std::optional<double> claimed = wavDurationSeconds(header);
        if (!claimed || pcm.seconds() > *claimed + 1e-9)
            std::abort();
    } else if (whole.problem.empty()) {
        std::abort();
    }
    // A file cut short: the same head, one byte fewer in the file than the samples need.
    if (whole.pcm && whole.pcm->dataBytes > 0 &&
        checkWav(header, whole.pcm->dataOffset + whole.pcm->dataBytes - 1).pcm)
        std::abort();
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
