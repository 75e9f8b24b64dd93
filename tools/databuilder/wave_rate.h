// SPDX-License-Identifier: MIT
// The spoken readings are kept at 22,050 Hz: the voice synthesises at 48 kHz, but a child's
// short reading loses nothing audible below 11 kHz, and the data shrinks to under half.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

inline constexpr int kSpeechRate = 22050;

// Band-limited resampling of one channel (a windowed-sinc low-pass below the lower Nyquist
// frequency), so nothing above it folds back as noise. Deterministic: same samples in, same out.
std::vector<std::int16_t> resample(const std::vector<std::int16_t> &samples, int fromRate,
                                   int toRate);

// A 16-bit PCM mono WAV file's bytes at `toRate`, the sound resampled; the header is rewritten
// as a plain 44-byte one. Empty `error` on success.
struct WaveRateResult {
    std::string bytes;
    std::string error;
};
WaveRateResult waveAtRate(std::string_view wav, int toRate);

// Rewrites a 16-bit PCM mono WAV file in place at `toRate` (atomically). A file in any other
// form is kept as the synthesiser wrote it: the built data's checks see its rate. Empty on
// success, else why the file could not be read or written.
std::string convertWaveFile(const std::filesystem::path &file, int toRate);

} // namespace fudemaru::databuild
