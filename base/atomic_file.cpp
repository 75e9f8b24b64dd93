// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace fudemaru {

std::string systemReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "このフォルダーには書きこめません";
    case EROFS:
        return "読み取り専用の場所です";
    case ENOSPC:
    case EDQUOT:
        return "ディスクがいっぱいです";
    case EFBIG:
        return "ファイルが大きすぎます";
    case ENOENT:
    case ENOTDIR:
        return "フォルダーがありません";
    default:
        return std::strerror(error);
    }
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string replaceFileAtomically(const std::filesystem::path &path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::random_device seed;
    const std::filesystem::path temporary =
        folder / ("." + path.filename().string() + ".tmp" + std::to_string(seed() % 1000000));

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return systemReason(errno);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return systemReason(error);
    }
    if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemReason(error);
    }
    return {};
}

bool readWholeFile(const std::filesystem::path &path, std::string &bytes, std::size_t maxBytes) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    char buffer[65536];
    bool ok = true;
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        bytes.append(buffer, got);
        if (got < want) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok;
}

} // namespace fudemaru
