// SPDX-License-Identifier: MIT
// fudemaru-sheet's command line from any bytes: the arguments split at NUL bytes, run with the real
// PDF maker in a folder with the tests' stroke files, the readings and two chosen characters.
// Whatever follows a "-o" is made a path inside a scratch folder (ToolFixture::intoScratch), so a
// run writes nowhere else; "-o -" writes into a string. Every run ends with status 0, 1 or 2; a
// refusal says why on the error stream and leaves no file; a success leaves one PDF where asked
// (or sends it to the output); no temporary file stays behind and the data folder is unchanged.
#include "base/atomic_file.h"
#include "base/command_line.h"
#include "sheets/sheet_painter.h"
#include "tool_fixture.h"
#include "tools/sheet_tool.h"
#include "widgets/ui_common.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <sstream>

using namespace fudemaru;
namespace fs = std::filesystem;

namespace {

struct Setup {
    Setup() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_sheet_args";
        static char *argv[] = {name, nullptr};
        // Never deleted: Qt's own statics (the font caches) go before it at exit, and a
        // QGuiApplication destroyed after them leaves their memory unreachable.
        app = new QGuiApplication(argc, argv);
        ui::registerFontSubstitutions();
        const SheetPdfMaker real = ui::sheetPdfMaker();
        maker.bytes = real.bytes;
        // The tool's own checks come first; this one only guards the fuzzing machine.
        maker.write = [this, real](const fs::path &path, const std::vector<SheetPage> &pages) {
            if (!fuzz::isInside(path, fixture.scratch()))
                std::abort();
            return real.write(path, pages);
        };
    }
    QGuiApplication *app = nullptr;
    fuzz::ToolFixture fixture;
    SheetPdfMaker maker;
};

bool startsWith(const std::string &text, std::string_view start) {
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

// The QGuiApplication lives as long as the process (see Setup), so fontconfig's own structures,
// which Qt gives back only when the application ends, are never freed; that is no leak of ours.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static Setup setup;
    fuzz::ToolFixture &fixture = setup.fixture;
    const std::vector<std::string> given =
        fuzz::splitArguments({reinterpret_cast<const char *>(data), size}, 12);
    std::vector<std::string> args = given;
    std::string output; // the mapped path of the last "-o", as the tool takes it
    for (std::size_t i = 1; i < given.size(); ++i)
        if (given[i - 1] == "-o")
            args[i] = fuzz::intoScratch(given[i], fixture.scratch());
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-o" && output.empty())
            output = args[++i];

    std::ostringstream out, err;
    const ToolFolders folders{fixture.work(), fixture.nowhere(), fixture.nowhere()};
    const int status = runSheetTool(args, folders, setup.maker, out, err);

    // What the run left in the scratch folder: nothing, or the PDF asked for and nothing else
    // (no temporary file of the writer's, whatever the output's own name looks like).
    const auto written = fuzz::ToolFixture::listing(fixture.scratch());
    if (standardOption(args) != StandardOption::None) {
        if (status != 0 || out.str().empty() || !written.empty())
            std::abort();
    } else if (status == 0) {
        // At most one notice (the fixture has no model face, so block print says so).
        const std::string notes = err.str();
        if (!notes.empty() && (!startsWith(notes, "fudemaru-sheet: ") ||
                               notes.find('\n') != notes.size() - 1))
            std::abort();
        if (output == "-") {
            if (!startsWith(out.str(), "%PDF-") || !written.empty())
                std::abort();
        } else {
            std::string pdf;
            if (!out.str().empty() || written.size() != 1 ||
                written.begin()->rfind(fs::path(output).filename().string() + " ", 0) != 0 ||
                !readWholeFile(output, pdf, 5) ||
                !startsWith(pdf, "%PDF-"))
                std::abort();
        }
    } else if (status == 1 || status == 2) {
        if (!startsWith(err.str(), "fudemaru-sheet: ") || !out.str().empty() || !written.empty())
            std::abort();
    } else {
        std::abort();
    }
    fixture.checkAndClean();
    return 0;
}
