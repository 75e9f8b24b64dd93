// SPDX-License-Identifier: MIT
#include "tools/databuilder/wave_rate.h"

#include "animation/wav_info.h"
#include "base/atomic_file.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace fudemaru::databuild {
namespace {

// Reads two bytes at `at` as a little-endian unsigned 16-bit value; the callers here check that
// both bytes lie inside.
std::uint16_t le16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Appends the value as four bytes, least significant first, which is how RIFF stores numbers.
void put32(std::string &out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put16(std::string &out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>(value >> 8));
}

// Normalised sinc, with its value at 0 set to the limit 1.
double sinc(double x) {
    return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
}

} // namespace

std::vector<std::int16_t> resample(const std::vector<std::int16_t> &samples, int fromRate,
                                   int toRate) {
    // Returns the input unchanged for equal rates, no samples, or a rate of zero or below.
    if (fromRate == toRate || samples.empty() || fromRate <= 0 || toRate <= 0)
        return samples;
    // Output sample n lies at input position n * from / to: with g = gcd, its fraction takes only
    // `phases` values, so the kernel is computed once per phase rather than once per tap.
    const long long g = std::gcd(fromRate, toRate);
    const long long phases = toRate / g;
    const long long advance = fromRate / g;
    // The pass band ends a little below the lower Nyquist frequency, relative to the input rate.
    const double cutoff = 0.5 * std::min(fromRate, toRate) / fromRate * 0.92;
    // Sixteen zero crossings of the kernel on each side: stop band below -70 dB.
    const double halfWidth = 16.0 / (2.0 * cutoff);
    const auto reach = static_cast<long long>(std::ceil(halfWidth));
    const auto taps = static_cast<std::size_t>(2 * reach);
    std::vector<double> kernel(static_cast<std::size_t>(phases) * taps, 0.0);
    for (long long r = 0; r < phases; ++r)
        for (std::size_t j = 0; j < taps; ++j) {
            // d is the tap's distance from the output position in input samples. Tap j sits at
            // input base − reach + 1 + j, and the output at base + r / phases.
            const double d = static_cast<double>(static_cast<long long>(j) - reach + 1) -
                             static_cast<double>(r) / static_cast<double>(phases);
            if (std::abs(d) >= halfWidth)
                continue;
            // Blackman window over the kernel's width.
            const double w = 0.42 + 0.5 * std::cos(std::numbers::pi * d / halfWidth) +
                             0.08 * std::cos(2 * std::numbers::pi * d / halfWidth);
            // Scaling by 2 × cutoff makes the kernel sum to about 1, so a steady signal keeps its
            // level.
            kernel[static_cast<std::size_t>(r) * taps + j] = 2 * cutoff * sinc(2 * cutoff * d) * w;
        }

    const auto size = static_cast<long long>(samples.size());
    // The output length is truncated: 48000 samples going from 48000 to 22050 give 22050.
    const auto count = static_cast<std::size_t>(size * toRate / fromRate);
    std::vector<std::int16_t> out(count);
    for (std::size_t n = 0; n < count; ++n) {
        const long long position = static_cast<long long>(n) * advance;
        const long long base = position / phases;
        const double *k = &kernel[static_cast<std::size_t>(position % phases) * taps];
        double sum = 0;
        for (std::size_t j = 0; j < taps; ++j) {
            const long long i = base - reach + 1 + static_cast<long long>(j);
            // Taps that fall before the first sample or after the last count as silence.
            if (i >= 0 && i < size)
                sum += samples[static_cast<std::size_t>(i)] * k[j];
        }
        // Rounds, then clamps to the 16-bit range, because the kernel's ringing can overshoot.
        out[n] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

WaveRateResult waveAtRate(std::string_view wav, int toRate) {
    WaveRateResult result;
    // The RIFF size field is not checked; chunks are walked from byte 12 to the end of the bytes
    // given.
    if (wav.size() < 12 || wav.substr(0, 4) != "RIFF" || wav.substr(8, 4) != "WAVE") {
        result.error = "not a RIFF/WAVE file";
        return result;
    }
    std::size_t at = 12;
    std::uint32_t rate = 0;
    bool format = false;
    while (at + 8 <= wav.size()) {
        const std::string_view id = wav.substr(at, 4);
        const std::uint32_t size = littleEndian32(wav, at + 4);
        if (id == "fmt ") {
            if (size < 16 || at + 8 + 16 > wav.size()) {
                result.error = "a cut-off format chunk";
                return result;
            }
            // Offsets within the fmt chunk's body: format tag at 0 (1 is PCM), channels at 2, bits
            // per sample at 14.
            if (le16(wav, at + 8) != 1 || le16(wav, at + 10) != 1 || le16(wav, at + 22) != 16) {
                result.error = "not 16-bit PCM mono sound";
                return result;
            }
            rate = littleEndian32(wav, at + 12);
            // A zero rate counts as no format, so a data chunk after it is refused.
            format = rate > 0;
        } else if (id == "data") {
            if (!format) {
                result.error = "no format before the sound";
                return result;
            }
            // Takes the declared size but no more than the bytes left, rounded down to an even
            // count so every sample has both its bytes.
            const std::size_t bytes =
                std::min<std::size_t>(size, wav.size() - at - 8) & ~std::size_t(1);
            std::vector<std::int16_t> samples(bytes / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(le16(wav, at + 8 + 2 * i));
            const std::vector<std::int16_t> converted =
                resample(samples, static_cast<int>(rate), toRate);
            const auto dataBytes = static_cast<std::uint32_t>(converted.size() * 2);
            std::string &out = result.bytes;
            out = "RIFF";
            // Writes a 44-byte header. The RIFF size is everything after its own 8 bytes: 36
            // header bytes plus the sound.
            put32(out, 36 + dataBytes);
            out += "WAVEfmt ";
            put32(out, 16);
            put16(out, 1); // PCM
            put16(out, 1); // mono
            put32(out, static_cast<std::uint32_t>(toRate));
            // The byte rate is the rate times 2 bytes per mono sample, and the block align is 2.
            put32(out, static_cast<std::uint32_t>(toRate) * 2);
            put16(out, 2);
            put16(out, 16);
            out += "data";
            put32(out, dataBytes);
            for (const std::int16_t s : converted)
                put16(out, static_cast<std::uint16_t>(s));
            return result;
        }
        // A chunk of odd size carries a pad byte, which is skipped here.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    // Reached when the walk finds no data chunk.
    result.error = "no sound in the file";
    return result;
}

std::string convertWaveFile(const std::filesystem::path &file, int toRate) {
    std::string bytes;
    if (!readWholeFile(file, bytes))
        return "cannot read " + file.string();
    const WaveRateResult converted = waveAtRate(bytes, toRate);
    // A file that fails to parse for any reason is left untouched, and the call reports success.
    if (!converted.error.empty())
        return {};
    // replaceFileAtomically's message, empty on success, is prefixed with the file's path.
    const std::string failed = replaceFileAtomically(file, converted.bytes);
    return failed.empty() ? std::string() : file.string() + ": " + failed;
}

} // namespace fudemaru::databuild
