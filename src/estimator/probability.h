#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "scores.h"

namespace kestrane {

// The index moved by 1.5 points for every point of extracurricular rank away
// from the average of 5, rounded halves to even; nothing outside 16 bits.
std::optional<std::int16_t> adjusted_index(std::int16_t index, double extracurricular);

// The chance of admission where a college's index value is A and the
// student's adjusted index is C: one half at A = C, halving every 5 points
// above, mirrored below; raised to 0.015 when under 0.01. Nothing when a
// 16-bit step (A - C, or C + 5 and its difference with A) overflows.
std::optional<float> admission_probability(std::int16_t index_value, std::int16_t adjusted);

// 100 times p in single precision, rounded down.
int shown_percentage(float probability);

enum class band { none, primary, safety, reach };

band probability_band(float probability);

struct result_lists {
    std::string all_schools;
    std::string primary;
    std::string safety;
    std::string reach;
};

// Every college in table order into the all-schools list, and those in a
// band into that band's list; nothing when some college's arithmetic leaves
// the 16-bit range.
std::optional<result_lists> build_result_lists(index_pair indexes, double extracurricular);

}  // namespace kestrane
