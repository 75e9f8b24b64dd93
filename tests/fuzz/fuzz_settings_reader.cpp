// SPDX-License-Identifier: MIT
// Any bytes as "設定.dat": the reader always yields a record within the ranges, and whatever it
// yields survives a write-and-read round trip unchanged.
#include "settings/settings_record.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fudemaru;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const SettingsReadResult result =
        parseSettings(std::string_view(reinterpret_cast<const char *>(data), size));
    if (clampedToRanges(result.record) != result.record)
        std::abort();
    if ((result.status == SettingsStatus::Malformed) == result.message.empty())
        std::abort();
    const SettingsReadResult again = parseSettings(formatSettings(result.record));
    if (again.status != SettingsStatus::Ok || again.record != result.record)
        std::abort();
    return 0;
}
