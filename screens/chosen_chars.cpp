// SPDX-License-Identifier: MIT
#include "screens/chosen_chars.h"

#include "base/atomic_file.h"
#include "base/utf8.h"
#include "screens/charts.h"

#include <cerrno>
#include <iconv.h>

namespace fudemaru {
namespace {

std::optional<std::string> convert(const char *to, const char *from, std::string_view text) {
    // iconv_open gives (iconv_t)-1 when the pair of encodings is not supported.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string input(text);
    // Four bytes per input byte plus eight: CP932 to UTF-8 makes at most three bytes of each input
    // byte, and UTF-8 to CP932 never grows.
    std::string output(text.size() * 4 + 8, '\0');
    char *in = input.data();
    char *out = output.data();
    std::size_t inLeft = input.size(), outLeft = output.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    // An error return or any input left unconverted gives no result, never a partial one.
    if (done == static_cast<std::size_t>(-1) || inLeft != 0)
        return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

constexpr char kHowToChoose[] = "「漢字１」か「漢字２」の画面で漢字をえらんでから、"
                                "「１文字目登録」と「２文字目登録」で登録してください。";

} // namespace

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    return convert("CP932", "UTF-8", utf8);
}

std::optional<std::string> cp932ToUtf8(std::string_view cp932) {
    return convert("UTF-8", "CP932", cp932);
}

WriteResult storeChosenChar(const std::filesystem::path &path, std::string_view utf8Character) {
    const auto encoded = utf8ToCp932(utf8Character);
    if (!encoded)
        return {false, "この文字は登録できません。（Shift-JIS にできない文字です）"};
    // An empty reason means the file was replaced.
    const std::string reason = replaceFileAtomically(path, *encoded + "\r\n");
    if (reason.empty())
        return {};
    return {false, "登録できませんでした。（" + path.generic_string() + ": " + reason + "）"};
}

ChosenReadResult parseChosenChar(std::string_view bytes) {
    ChosenReadResult result;
    std::size_t pos = 0;
    // Leading spaces and tabs are skipped in both forms.
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t'))
        ++pos;
    std::string_view item;
    if (pos < bytes.size() && bytes[pos] == '"') {
        const std::size_t close = bytes.find('"', pos + 1);
        // An unclosed quote takes the rest of the bytes: "山",x gives 山, "山 gives 山 as well.
        item = bytes.substr(pos + 1, close == std::string_view::npos ? std::string_view::npos
                                                                     : close - pos - 1);
    } else {
        // The unquoted item ends at the first comma, CR or LF, with trailing blanks trimmed.
        const std::size_t end = bytes.find_first_of(",\r\n", pos);
        item =
            bytes.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
    }

    const auto decoded = cp932ToUtf8(item);
    const auto characters = decoded ? splitUtf8(*decoded) : std::vector<std::string>{};
    // An empty file gives zero characters and is refused like any other text.
    if (!decoded || characters.size() != 1 || !isChartKanji(characters.front())) {
        result.message =
            std::string("登録されている文字が、漢字の表にある漢字１文字ではありません。") +
            kHowToChoose;
        return result;
    }
    result.ok = true;
    result.character = characters.front();
    return result;
}

ChosenReadResult readChosenChar(const std::filesystem::path &path) {
    std::error_code error;
    // A path that cannot be checked counts as missing and gets the not-yet-stored message.
    if (!std::filesystem::exists(path, error)) {
        ChosenReadResult result;
        result.message = std::string("まだ漢字が登録されていません。") + kHowToChoose;
        return result;
    }
    std::string bytes;
    // Read with a limit of 4096.
    if (!readWholeFile(path, bytes, 4096)) {
        ChosenReadResult result;
        result.message = "「" + path.filename().string() + "」が読めません。" + kHowToChoose;
        return result;
    }
    ChosenReadResult result = parseChosenChar(bytes);
    if (!result.ok)
        result.message = "「" + path.filename().string() + "」: " + result.message;
    return result;
}

} // namespace fudemaru
