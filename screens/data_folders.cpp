// SPDX-License-Identifier: MIT
#include "screens/data_folders.h"

#include "base/atomic_file.h"

#include <cstdlib>
#include <system_error>

namespace fudemaru {
namespace {

bool holdsData(const std::filesystem::path &folder) {
    std::error_code error;
    // Errors are swallowed: an unreadable folder counts as having no DATA.
    return std::filesystem::is_directory(folder / "DATA", error);
}

} // namespace

std::filesystem::path findDataFolder(const std::filesystem::path &workDir,
                                     const std::filesystem::path &installedDir) {
    // Work folder with DATA: the work folder. Work folder without, installed folder with: the
    // installed folder. Neither: the work folder.
    if (holdsData(workDir) || installedDir.empty() || !holdsData(installedDir))
        return workDir;
    return installedDir;
}

std::filesystem::path toolWorkFolder(const std::filesystem::path &currentDir,
                                     const std::filesystem::path &userFolder) {
    // An empty userFolder keeps the tool in currentDir.
    return holdsData(currentDir) || userFolder.empty() ? currentDir : userFolder;
}

std::filesystem::path installedDataFolder(const std::filesystem::path &executable) {
    // The build says where the data lies relative to the program's own folder, so an installed
    // tree works from any prefix it is unpacked into.
    return (executable.parent_path() / FUDEMARU_INSTALLED_DATA).lexically_normal();
}

std::filesystem::path runningExecutable() {
    std::error_code error;
    // Read with an error code, so a failure gives an empty path, not an exception.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

std::filesystem::path userDataFolder(const char *xdgDataHome, const char *home) {
    // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "fudemaru";
    // With HOME unset the folder is relative to the current one.
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / "fudemaru";
}

std::filesystem::path userDataFolder() {
    return userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

ToolFolders processToolFolders() {
    // An empty current path means the process's own current folder.
    return {"", userDataFolder(), installedDataFolder(runningExecutable())};
}

bool worksInUserFolder(bool asked, const std::filesystem::path &currentDir,
                       const std::filesystem::path &installedDir) {
    if (asked)
        return true;
    // An empty installedDir never switches to the user folder unless asked.
    return !installedDir.empty() && holdsData(installedDir) && !holdsData(currentDir);
}

StartFolders startFolders(bool inUserFolder, const std::filesystem::path &currentDir,
                          const std::filesystem::path &userFolder,
                          const std::filesystem::path &installedDir) {
    StartFolders folders;
    folders.work = inUserFolder ? userFolder : currentDir;
    if (inUserFolder) {
        std::error_code error;
        // A failure only sets the message; the work folder stays userFolder.
        std::filesystem::create_directories(userFolder, error);
        if (error)
            folders.message = "データのフォルダーを作れませんでした。（" +
                              userFolder.generic_string() + ": " + systemReason(error.value()) +
                              "）\n設定と登録した文字は保存できません。";
    }
    // DATA is looked for from the chosen work folder, so the user folder's own DATA wins over the
    // installed one.
    folders.data = findDataFolder(folders.work, installedDir);
    return folders;
}

} // namespace fudemaru
