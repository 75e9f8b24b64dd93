// SPDX-License-Identifier: MIT
#include "base/atomic_file.h"
#include "base/atomic_file_seam.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fudemaru {

namespace detail {
// The call that moves the temporary file onto its target. It is an ordinary non-const pointer, so
// it can be assigned another function with rename's signature.
RenameCall renameForReplace = &::rename;
} // namespace detail

// Turns an errno value into a Japanese message for the user. Codes not listed fall back to the
// system's own text in parentheses.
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
    case EISDIR:
        return "同じ名前のフォルダーがあります";
    case ENAMETOOLONG:
        return "名前が長すぎます";
    case ELOOP:
        return "リンクが循環しています";
    case EIO:
        return "読み書きの途中でエラーが起きました";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case ENOMEM:
        return "メモリーが足りません";
    case EBUSY:
    case ETXTBSY:
        return "ほかのプログラムが使っています";
    case EEXIST:
        return "同じ名前のものがすでにあります";
    case EXDEV:
        return "別のディスクへは移せません";
    case ENXIO:
    case ENODEV:
        return "装置がありません";
    default:
        return "システムのエラーです (" + std::string(std::strerror(error)) + ")";
    }
}

namespace {

// Loops over partial writes and retries after EINTR. On any other error it returns false, with
// errno left as write set it.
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

namespace {

constexpr int kMaxLinks = 40; // as the system follows them

// Where writing `path` really goes: the target of a symbolic link (of a chain of them), or the
// path itself. Empty with `error` set when the chain does not end.
std::filesystem::path followLinks(std::filesystem::path path, int &error) {
    // A path that cannot be lstat'ed, for example one not yet created, is returned as is. A
    // relative target is taken from the link's folder: a/b → ../c gives a/../c.
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::error_code failed;
        const std::filesystem::path target = std::filesystem::read_symlink(path, failed);
        if (failed) {
            error = failed.value();
            return {};
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = ELOOP;
    return {};
}

bool processRuns(long pid) {
    // Signal 0 only tests whether the process exists; EPERM means it exists but belongs to another
    // user. The range check keeps the value within pid_t.
    return pid > 0 && pid <= INT32_MAX &&
           (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Removes ".NAME.tmpPID" (or ".NAME.tmpPID-K") beside `path` whose process is gone: a write
// killed between writing and renaming leaves one, as large as the file it was to become.
void removeStaleTemporaries(const std::filesystem::path &folder, const std::string &name) {
    // Up to 10 digits after the prefix form the process id, and the name must end there or go on
    // with '-'. So ".notes.txt.tmp1234-2" gives 1234. Files of this process are kept, because
    // another thread may be writing one.
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::string prefix = "." + name + ".tmp";
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view entryName(entry->d_name);
        if (entryName.size() <= prefix.size() || entryName.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view rest = entryName.substr(prefix.size());
        long pid = 0;
        std::size_t digits = 0;
        while (digits < rest.size() && digits < 10 && rest[digits] >= '0' && rest[digits] <= '9')
            pid = pid * 10 + (rest[digits++] - '0');
        if (digits == 0 || (digits < rest.size() && rest[digits] != '-'))
            continue;
        if (pid == ::getpid() || processRuns(pid))
            continue;
        ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

// Returns an empty string on success, otherwise the reason. Links are followed, so the link stays
// and its target is replaced. The temporary file lies in the same folder, so the final rename
// stays within one file system.
std::string replaceFileAtomically(const std::filesystem::path &asked, std::string_view bytes) {
    int linkError = 0;
    const std::filesystem::path path = followLinks(asked, linkError);
    if (path.empty())
        return systemReason(linkError);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists) {
        if (S_ISDIR(existing.st_mode))
            return systemReason(EISDIR);
        if (!S_ISREG(existing.st_mode))
            return "ふつうのファイルではありません (装置やパイプには書きこみません)";
        // Checked with the effective ids, because rename needs only the folder's permission and
        // would otherwise replace a read-only file.
        if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
            return errno == EACCES ? "書きこみが禁止されたファイルです" : systemReason(errno);
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string name = path.filename().string();
    removeStaleTemporaries(folder, name);

    const std::string stem = "." + name + ".tmp" + std::to_string(::getpid());
    std::filesystem::path temporary;
    int fd = -1;
    // Another thread of this process may be writing the same file.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder / (attempt == 0 ? stem : stem + "-" + std::to_string(attempt));
        // O_EXCL makes each try a new file: EEXIST moves on to the next numbered name, and any
        // other error stops the loop.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return systemReason(errno);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return systemReason(error);
    };
    // A new file gets 0644 as reduced by the umask. A replaced file keeps its own permission bits.
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(errno);
    // fsync puts the new bytes on disk before they replace the old file.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0 || detail::renameForReplace(temporary.c_str(), path.c_str()) != 0) {
        // Saved before unlink can change errno.
        const int error = errno;
        ::unlink(temporary.c_str());
        return systemReason(error);
    }
    return {};
}

// Reads at most maxBytes in 64 KiB pieces, and a longer file is cut off without error. With
// maxBytes 100000 it reads 65536, then 34464, and stops. It is false when the file cannot be
// opened, which leaves `bytes` unchanged, or on a read error.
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
