// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace fudemaru {

// Playing time in seconds of a RIFF/WAVE file whose first bytes are `header`: the size of the
// "data" chunk divided by the byte rate of the "fmt " chunk. Empty when the bytes are not such a
// file or the chunks needed are not within them.
std::optional<double> wavDurationSeconds(std::string_view header);

} // namespace fudemaru
