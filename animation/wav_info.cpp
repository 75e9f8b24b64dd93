// SPDX-License-Identifier: MIT
#include "animation/wav_info.h"

#include <cstdint>
#include <utility>

namespace fudemaru {

// Reads bytes at and at+1, low byte first. For example, 0x44, 0xAC gives 0xAC44 = 44100.
std::uint32_t littleEndian16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t littleEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Walks the chunks from offset 12. at + 8 <= size ensures each chunk's id and size can be read.
// Only the "data" header has to lie within the bytes, not its contents.
std::optional<double> wavDurationSeconds(std::string_view header) {
    if (header.size() < 12 || header.substr(0, 4) != "RIFF" || header.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<std::uint32_t> byteRate;
    std::size_t at = 12;
    while (at + 8 <= header.size()) {
        const std::string_view id = header.substr(at, 4);
        const std::uint32_t size = littleEndian32(header, at + 4);
        if (id == "fmt ") {
            // The byte rate sits at body offsets 8 to 11, so 12 body bytes are needed.
            if (size < 16 || at + 8 + 12 > header.size())
                return std::nullopt;
            byteRate = littleEndian32(header, at + 8 + 8);
        } else if (id == "data") {
            if (!byteRate || *byteRate == 0)
                return std::nullopt;
            // For example, a data size of 88200 at a byte rate of 44100 gives 2.0 s.
            return static_cast<double>(size) / *byteRate;
        }
        // Chunks are padded to an even size.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    // Reached when no "data" header lies within the bytes, including when a chunk size skips past
    // the end.
    return std::nullopt;
}

double WavPcm::seconds() const {
    const int frameBytes = channels * bitsPerSample / 8;
    // A default-constructed WavPcm has zero fields and so lasts 0 s.
    if (frameBytes <= 0 || sampleRate <= 0)
        return 0;
    // Whole frames only. For example, stereo 16-bit is 4 bytes a frame, and 176400 bytes at 44100
    // Hz gives 1.0 s.
    return static_cast<double>(dataBytes / static_cast<std::uint64_t>(frameBytes)) / sampleRate;
}

WavCheck checkWav(std::string_view header, std::uint64_t fileSize) {
    const auto fail = [](std::string problem) {
        return WavCheck{std::nullopt, std::move(problem)};
    };
    if (header.size() < 12 || header.substr(0, 4) != "RIFF" || header.substr(8, 4) != "WAVE")
        return fail("WAVファイルではありません");
    std::optional<WavPcm> format;
    std::size_t at = 12;
    while (at + 8 <= header.size()) {
        const std::string_view id = header.substr(at, 4);
        const std::uint32_t size = littleEndian32(header, at + 4);
        if (id == "fmt ") {
            // The check needs all 16 bytes of the basic format body.
            if (size < 16 || at + 8 + 16 > header.size())
                return fail("音の形式 (fmt) が途中で切れています");
            const std::size_t f = at + 8;
            const std::uint32_t tag = littleEndian16(header, f);
            const std::uint32_t channels = littleEndian16(header, f + 2);
            const std::uint32_t rate = littleEndian32(header, f + 4);
            const std::uint32_t byteRate = littleEndian32(header, f + 8);
            const std::uint32_t blockAlign = littleEndian16(header, f + 12);
            const std::uint32_t bits = littleEndian16(header, f + 14);
            // Tag 1 is plain PCM. Any other tag is refused.
            if (tag != 1)
                return fail("圧縮された音は鳴らせません");
            if (channels < 1 || channels > 2 || (bits != 8 && bits != 16 && bits != 32) ||
                rate < 8000 || rate > 192000)
                return fail("鳴らせない音の形式です");
            // blockAlign must equal channels × bits / 8, and byteRate must equal rate ×
            // blockAlign, computed in 64 bits. For example, mono 16-bit at 22050 Hz needs
            // blockAlign 2 and byteRate 44100.
            if (blockAlign != channels * bits / 8 ||
                static_cast<std::uint64_t>(byteRate) != std::uint64_t{rate} * blockAlign)
                return fail("音の形式の値が食い違っています");
            // The data offset and size stay 0 until "data" is met. A later "fmt " chunk replaces
            // an earlier one.
            format = WavPcm{static_cast<int>(channels), static_cast<int>(rate),
                            static_cast<int>(bits), 0, 0};
        } else if (id == "data") {
            if (!format)
                return fail("音の形式 (fmt) がありません");
            format->dataOffset = at + 8;
            // The offset is tested first, so fileSize - dataOffset cannot wrap below zero.
            if (format->dataOffset > fileSize || size > fileSize - format->dataOffset)
                return fail("ファイルが途中で切れています");
            // This is never zero, since the format above allows only 1–2 channels of 8, 16 or 32
            // bits.
            const std::uint64_t frameBytes =
                static_cast<std::uint64_t>(format->channels * format->bitsPerSample / 8);
            // This rounds down to whole frames. For example, 1001 bytes of 4-byte frames keeps
            // 1000.
            format->dataBytes = size / frameBytes * frameBytes;
            if (format->seconds() > kMaxWavSeconds)
                return fail("音が長すぎます");
            return WavCheck{format, {}};
        }
        // This skips the body and its pad byte. The sum is in size_t.
        at += 8 + static_cast<std::size_t>(size) + (size & 1u);
    }
    // Reached when no "data" chunk header lies within the header bytes.
    return fail("音のデータ (data) がありません");
}

} // namespace fudemaru
