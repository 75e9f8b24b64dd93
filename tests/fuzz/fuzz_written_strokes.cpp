// SPDX-License-Identifier: MIT
// Any bytes as the written strokes a judge reads: the reader either returns strokes of at least
// two finite points each or names the bad line, and the judge gives one verdict per stroke.
#include "practice/judge.h"
#include "practice/written_strokes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const WrittenReadResult read = readWrittenStrokes(text);
    if (!read.ok) {
        if (read.error.empty() || read.errorLine < 1)
            std::abort();
        return 0;
    }
    for (const PenStroke &stroke : read.strokes) {
        if (stroke.size() < 2 || stroke.size() > kMaxWrittenPoints)
            std::abort();
        for (const PenPoint &p : stroke)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                std::abort();
    }
    // 十 as the model: a horizontal and a vertical stroke.
    StrokeJudge judge({{{1000, 2700}, {4500, 2700}}, {{2750, 1000}, {2750, 4500}}});
    for (const PenStroke &stroke : read.strokes) {
        if (judge.done())
            break;
        const int before = judge.expected();
        const Verdict verdict = judge.judge(stroke);
        if (verdict.expected != before ||
            (verdict.kind == VerdictKind::Right) != (judge.expected() == before + 1))
            std::abort();
        if (verdict.kind == VerdictKind::Order && verdict.looksLike <= before)
            std::abort();
    }
    return 0;
}
