// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace fudemaru {

// Calls `job(i)` for every i below `count`, on up to four of the machine's cores (this thread one
// of them), each taking the next index as it finishes one; returns when all are done. The jobs
// must not share what they write.
template <typename Job> void forEachOnCores(std::size_t count, const Job &job) {
    const std::size_t workers =
        std::min<std::size_t>(count, std::clamp(std::thread::hardware_concurrency(), 1U, 4U));
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < workers; ++i)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace fudemaru
