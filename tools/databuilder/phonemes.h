// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fudemaru::databuild {

// Phonemes by the synthesiser's names: "a", "k", "sh", "N" (ん), "cl" (small っ), "pau" (a pause).
using Phonemes = std::vector<std::string>;

struct WrittenPhonemes {
    bool ok = true;
    Phonemes phonemes;
    std::string error; // names the first character that is not kana or "、"
};

// The phonemes a kana text (hiragana or katakana, "、" for a pause) says when read as written.
WrittenPhonemes writtenPhonemes(std::string_view text);

// The phonemes of the synthesiser's trace (its "-ot" output), silences at the ends dropped and
// devoiced vowels ("I", "U") given as the vowel; empty when the trace holds no labels.
Phonemes tracePhonemes(std::string_view trace);

// True when `spoken` says `written` as written. A written う after an o and an い after an e may
// come out as the o or e held long (おう "o o", せい "s e e"), as the words are pronounced;
// everything else — every mora, each long vowel, っ and the pause — must be there as written.
bool saidAsWritten(const Phonemes &written, const Phonemes &spoken);

// Phonemes joined with spaces, for messages and reports.
std::string phonemeText(const Phonemes &phonemes);

} // namespace fudemaru::databuild
