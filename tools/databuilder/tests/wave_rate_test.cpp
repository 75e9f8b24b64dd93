// SPDX-License-Identifier: MIT
#include "animation/wav_info.h"
#include "base/atomic_file.h"
#include "tools/databuilder/wave_rate.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace fudemaru::databuild {
namespace {

std::vector<std::int16_t> sine(double hertz, double amplitude, int rate, double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(
            amplitude * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) / rate)));
    return samples;
}

std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    return out;
}

// A WAV file as the synthesiser writes one, with a chunk before the sound as some writers put.
std::string wave(const std::vector<std::int16_t> &samples, std::uint32_t rate, int channels = 1,
                 int bits = 16) {
    std::string data;
    for (const std::int16_t s : samples)
        data += le(static_cast<std::uint16_t>(s), 2);
    const std::string fmt = "fmt " + le(16, 4) + le(1, 2) + le(std::uint32_t(channels), 2) +
                            le(rate, 4) + le(rate * std::uint32_t(channels * bits / 8), 4) +
                            le(std::uint32_t(channels * bits / 8), 2) + le(std::uint32_t(bits), 2);
    const std::string list = "LIST" + le(3, 4) + "abc" + std::string(1, '\0');
    const std::string body =
        "WAVE" + fmt + list + "data" + le(std::uint32_t(data.size()), 4) + data;
    return "RIFF" + le(std::uint32_t(body.size()), 4) + body;
}

// Against the ideal sine at the new rate, away from the ends where the filter runs out of input:
// tones the voice has come through unchanged, tones the new rate cannot hold are gone instead of
// folding back as lower, audible ones.
TEST(WaveRate, KeepsTheVoicesBandAndRemovesWhatWouldFoldBack) {
    struct Case {
        double hertz;
        double largestError; // relative to the amplitude
        double largestLevel; // the output's peak, relative to the amplitude
    };
    const Case cases[] = {
        {220, 0.005, 1.005},  // a low voice's fundamental
        {1000, 0.005, 1.005}, //
        {6000, 0.01, 1.01},   // consonants
        {9000, 0.03, 1.01},   // top of the pass band, 0.2 dB down
        {15000, 2.0, 0.003},  // would come back at 7,050 Hz
        {21000, 2.0, 0.003},  // would come back at 1,050 Hz
    };
    const double amplitude = 12000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hertz);
        const std::vector<std::int16_t> in = sine(c.hertz, amplitude, 48000, 0.5);
        const std::vector<std::int16_t> out = resample(in, 48000, kSpeechRate);
        ASSERT_EQ(out.size(), std::size_t(kSpeechRate / 2));
        const std::vector<std::int16_t> ideal = sine(c.hertz, amplitude, kSpeechRate, 0.5);
        double error = 0, peak = 0;
        for (std::size_t i = 200; i + 200 < out.size(); ++i) {
            error = std::max(error, std::abs(double(out[i]) - ideal[i]));
            peak = std::max(peak, std::abs(double(out[i])));
        }
        EXPECT_LE(error / amplitude, c.largestError);
        EXPECT_LE(peak / amplitude, c.largestLevel);
    }
}

TEST(WaveRate, TheFileKeepsItsLengthAndTellsThePlayerItsRate) {
    const std::vector<std::int16_t> samples = sine(440, 8000, 48000, 0.75);
    const WaveRateResult converted = waveAtRate(wave(samples, 48000), kSpeechRate);
    ASSERT_EQ(converted.error, "");
    const std::string &out = converted.bytes;
    ASSERT_EQ(out.size(), 44u + 2u * std::size_t(kSpeechRate * 0.75));
    EXPECT_EQ(out.substr(0, 4), "RIFF");
    EXPECT_EQ(out.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(out.substr(20, 4), le(1, 2) + le(1, 2));         // PCM, mono
    EXPECT_EQ(out.substr(24, 8), le(22050, 4) + le(44100, 4)); // rate, bytes a second
    EXPECT_EQ(out.substr(32, 4), le(2, 2) + le(16, 2));        // 16-bit
    EXPECT_EQ(out.substr(36, 8), "data" + le(std::uint32_t(out.size() - 44), 4));
    // The program's reader times the reading as before.
    const std::optional<double> seconds = wavDurationSeconds(out);
    ASSERT_TRUE(seconds);
    EXPECT_NEAR(*seconds, 0.75, 1.0 / kSpeechRate);
    // Converting again changes nothing.
    EXPECT_EQ(waveAtRate(out, kSpeechRate).bytes, out);
}

TEST(WaveRate, WhatItCannotConvertIsRefusedWithAReason) {
    const std::vector<std::int16_t> samples = sine(440, 8000, 48000, 0.1);
    struct Case {
        const char *what;
        std::string wav;
        const char *reason;
    };
    const Case cases[] = {
        {"stereo", wave(samples, 48000, 2), "not 16-bit PCM mono"},
        {"8-bit", wave(samples, 48000, 1, 8), "not 16-bit PCM mono"},
        {"not a WAV file", "hello, this is text and not a sound at all", "not a RIFF/WAVE"},
        {"header only", wave({}, 48000).substr(0, 36), "no sound"},
        {"cut-off format", wave(samples, 48000).substr(0, 30), "cut-off format"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WaveRateResult result = waveAtRate(c.wav, kSpeechRate);
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
        EXPECT_EQ(result.bytes, "");
    }
}

// In place: a synthesiser's PCM file comes out at the new rate; anything else is left as it was
// written, byte for byte.
TEST(WaveRate, FilesAreConvertedInPlaceOrLeftAsTheyWere) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("wave-rate-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string pcm = wave(sine(440, 8000, 48000, 0.5), 48000);
    const std::string other = "RIFF\0\0\0\0WAVE" + std::string(100, '\0') + "ア\n";
    struct Case {
        const char *what;
        std::string bytes;
        std::size_t expectedSize;
    };
    const Case cases[] = {
        {"PCM at 48 kHz", pcm, 44u + 2u * std::size_t(kSpeechRate / 2)},
        {"stereo", wave(sine(440, 8000, 48000, 0.1), 48000, 2), 0},
        {"not a WAV file", other, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / "a.wav";
        ASSERT_EQ(replaceFileAtomically(file, c.bytes), "");
        EXPECT_EQ(convertWaveFile(file, kSpeechRate), "");
        std::string after;
        ASSERT_TRUE(readWholeFile(file, after));
        if (c.expectedSize == 0)
            EXPECT_EQ(after, c.bytes);
        else
            EXPECT_EQ(after.size(), c.expectedSize);
    }
    EXPECT_NE(convertWaveFile(dir / "missing.wav", kSpeechRate), "");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace fudemaru::databuild
