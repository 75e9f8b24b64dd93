#pragma once

namespace fudemaru {

// What a chart button shows in its corner for the child writing now.
enum class StampKind {
    None,  // never finished
    Tried, // finished, but never without a mistake
    Clean, // finished at least once without a mistake: a small red 花丸
};

} // namespace fudemaru
