/*
 * Turns an output path, and the reasons a write failed, into Japanese messages for the user.
 * sheetOutputProblem checks the path before any PDF is made and returns an empty string when it
 * sees nothing wrong. sheetWriteReason rewords the atomic writer's reason, and sheetWriteFailure
 * puts either kind of reason into one line that names the path.
 */
#include "sheets/sheet_output.h"

#include "base/utf8.h"

#include <algorithm>
#include <climits>
#include <system_error>

namespace fudemaru {
namespace {

// Bytes of one name in a folder on the file systems we meet (ext4, tmpfs, most others).
constexpr std::size_t kLongestName = NAME_MAX;

bool isAscii(const std::string &text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string sheetOutputProblem(const std::filesystem::path &path) {
    const std::string text = pathText(path);
    std::error_code error;
    if (text.empty())
        return "ファイルの名前がありません";
    // A trailing slash catches "out/" even when no such folder exists; the error_code overload
    // gives false instead of throwing.
    if (text.back() == '/' || std::filesystem::is_directory(path, error))
        return "「" + text + "」はフォルダーです。ファイルの名前までつけてください（たとえば「" +
               pathText(path / "かきじゅん.pdf") + "」）";
    if (path.filename().native().size() > kLongestName)
        return "ファイルの名前が長すぎます。もっと短い名前にしてください";
    const std::filesystem::path folder = path.parent_path();
    // A bare name such as "a.pdf" has no parent, so it goes to the current folder and nothing more
    // is checked.
    if (folder.empty())
        return {};
    if (!std::filesystem::exists(folder, error))
        return "保存するフォルダーがありません（「" + pathText(folder) + "」）";
    if (!std::filesystem::is_directory(folder, error))
        return "「" + pathText(folder) + "」はフォルダーではありません";
    return {};
}

std::string sheetWriteReason(const std::string &reason) {
    if (reason.empty())
        return "書きこめませんでした";
    // Non-ASCII text is taken as already in the user's words; "Permission denied" becomes
    // 書きこめませんでした（Permission denied）.
    return isAscii(reason) ? "書きこめませんでした（" + reason + "）" : reason;
}

std::string sheetWriteFailure(const std::filesystem::path &path, const std::string &reason) {
    return "「" + pathText(path) + "」に保存できませんでした。" + reason + "。";
}

} // namespace fudemaru
