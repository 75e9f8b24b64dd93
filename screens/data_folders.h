// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

namespace fudemaru {

// Where one run of the program finds its files: `work` holds "設定.dat" and the chosen-character
// files, `data` is the folder whose "DATA/" the stroke files and readings come from. `message`
// tells the user, in the program's words, when the work folder could not be made (empty when
// all is well).
struct StartFolders {
    std::filesystem::path work;
    std::filesystem::path data;
    std::string message;
};

// The folder whose DATA/ is read: `workDir` when it holds a DATA folder (an empty path is the
// current folder), otherwise `installedDir` when that holds one, otherwise `workDir` again, so a
// missing file is named where the user would put it.
std::filesystem::path findDataFolder(const std::filesystem::path &workDir,
                                     const std::filesystem::path &installedDir);

// The folder a tool run in `currentDir` (an empty path is the current folder) takes the chosen
// characters from: `currentDir` when it holds a DATA folder (a data folder, as the trace tool
// expects), otherwise `userFolder`, where the program started from its menu entry keeps them.
std::filesystem::path toolWorkFolder(const std::filesystem::path &currentDir,
                                     const std::filesystem::path &userFolder);

// The data folder installed with the program at `executable`: <prefix>/share/fudemaru for
// <prefix>/bin/<program>. It need not exist.
std::filesystem::path installedDataFolder(const std::filesystem::path &executable);

// The path of the running program (/proc/self/exe); empty when the system does not tell.
std::filesystem::path runningExecutable();

// The user's data folder: $XDG_DATA_HOME/fudemaru when XDG_DATA_HOME is an absolute path,
// otherwise $HOME/.local/share/fudemaru. Null arguments count as unset variables.
std::filesystem::path userDataFolder(const char *xdgDataHome, const char *home);
// The same, from the environment of this process.
std::filesystem::path userDataFolder();

// Whether the program works in the user's data folder: when asked (--user-data, the menu entry),
// and also when it is an installed program (`installedDir` holds a DATA folder) started in a
// folder without DATA/ — typed in a terminal in ~, it must not scatter its files there. A
// development build has no installed data beside it and keeps working in `currentDir`.
bool worksInUserFolder(bool asked, const std::filesystem::path &currentDir,
                       const std::filesystem::path &installedDir);

// The folders of a run. With `inUserFolder` the program works in `userFolder`, made (with its
// parents) when missing; otherwise in `currentDir`. DATA/ is found by findDataFolder.
StartFolders startFolders(bool inUserFolder, const std::filesystem::path &currentDir,
                          const std::filesystem::path &userFolder,
                          const std::filesystem::path &installedDir);

// Where a command-line tool looks for its files. The tools take them as arguments, so a test or
// a fuzz target can run one in a folder of its own without changing the process's.
struct ToolFolders {
    std::filesystem::path current;   // the folder the tool runs in; empty: the process's own
    std::filesystem::path user;      // the user's data folder
    std::filesystem::path installed; // the data installed with the program
};
// This process's: its current folder, userDataFolder(), and the data installed beside it.
ToolFolders processToolFolders();

} // namespace fudemaru
