// SPDX-License-Identifier: MIT
#pragma once

#include "tools/databuilder/phonemes.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fudemaru::databuild {

// The synthesiser and its data: Open JTalk's program, its dictionary folder and an HTS voice.
struct Synthesiser {
    std::filesystem::path program;
    std::filesystem::path dictionary;
    std::filesystem::path voice;
};

struct SpeechJob {
    std::string text;          // UTF-8, what is said
    std::filesystem::path wav; // where the sound goes
    std::string label;         // names the job in messages
};

struct SpeechResult {
    bool ok = true;
    std::string error;              // the first job that failed and why
    std::vector<Phonemes> phonemes; // per job: what the synthesiser said, from its trace
};

// Runs the synthesiser once per job, `jobs` at a time. Each input text is written beside its
// output as a .txt file, its trace (the phonemes said) as a .trace file, both removed
// afterwards; a job whose trace holds no phonemes fails. `done` is called (from any thread, one
// call at a time) after each finished job.
SpeechResult synthesise(const Synthesiser &synth, const std::vector<SpeechJob> &work, int jobs,
                        const std::function<void()> &done);

} // namespace fudemaru::databuild
