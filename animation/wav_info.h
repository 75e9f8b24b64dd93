// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fudemaru {

// The four bytes at `at` as the unsigned little-endian number a WAV header stores; the caller
// makes sure they are there.
std::uint32_t littleEndian32(std::string_view bytes, std::size_t at);

// Playing time in seconds of a RIFF/WAVE file whose first bytes are `header`: the size of the
// "data" chunk divided by the byte rate of the "fmt " chunk. Empty when the bytes are not such a
// file or the chunks needed are not within them.
std::optional<double> wavDurationSeconds(std::string_view header);

// The longest sound the program plays, in seconds: a spoken reading or a word of praise lasts a
// few. A header claiming more is not believed.
inline constexpr double kMaxWavSeconds = 30;

// Uncompressed PCM samples of a WAV file and where they lie in it.
struct WavPcm {
    int channels = 0;             // 1 or 2
    int sampleRate = 0;           // frames a second, 8,000 to 192,000
    int bitsPerSample = 0;        // 8, 16 or 32
    std::uint64_t dataOffset = 0; // bytes from the start of the file to the first sample
    std::uint64_t dataBytes = 0;  // whole frames only
    double seconds() const;
};

// A sound file judged before it plays: the samples, or why it cannot play (in Japanese).
struct WavCheck {
    std::optional<WavPcm> pcm;
    std::string problem;
};

// Checks a file of `fileSize` bytes whose first bytes are `header` (64 KiB is enough to reach the
// samples behind any descriptive chunks): a RIFF/WAVE file of 8, 16 or 32-bit PCM, mono or
// stereo, its "fmt " chunk agreeing with itself, its "data" chunk lying whole within the file and
// lasting at most kMaxWavSeconds. A file cut short or claiming more than it holds fails, so the
// player never waits for samples that are not there.
WavCheck checkWav(std::string_view header, std::uint64_t fileSize);

} // namespace fudemaru
