// SPDX-License-Identifier: MIT
#pragma once

#include "strokes/stroke_table.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace fudemaru::test {

// The head of a RIFF/WAVE file of 16-bit mono sound: a "fmt " chunk with `byteRate`, the chunks
// in `between`, then the header of a "data" chunk of `dataBytes` (the sound itself not included).
inline std::string wavHeader(std::uint32_t byteRate, std::uint32_t dataBytes,
                             std::string between = {}) {
    const auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                           static_cast<char>((v >> 16) & 0xff), static_cast<char>(v >> 24)};
    };
    std::string fmt = "fmt " + le32(16) + std::string("\x01\x00\x01\x00", 4) + le32(byteRate / 2) +
                      le32(byteRate) + std::string("\x02\x00\x10\x00", 4);
    return "RIFF" + le32(36 + dataBytes) + "WAVE" + fmt + between + "data" + le32(dataBytes);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    explicit TempDir(const std::string &tag = "test") {
        path_ = std::filesystem::temp_directory_path() /
                ("fudemaru-" + tag + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// While alive, a file can grow to `bytes` only, so a write fails part-way as on a full disk.
// Unlike a read-only folder this also stops root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit saved_{};
};

// A table holding `records` in entries 1..n and the end mark in n + 1.
inline StrokeTable tableOf(StrokeFamily family, std::initializer_list<StrokeRecord> records) {
    StrokeTable table(family);
    int k = 1;
    for (const StrokeRecord &r : records)
        table[k++] = r;
    table[k].x1 = kEndMark;
    return table;
}

} // namespace fudemaru::test
