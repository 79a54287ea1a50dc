#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kestrane {

// One rung: a threshold held as the single-precision number nearest to its
// decimal, and the score it gives.
struct ladder_row {
    float threshold;
    std::int16_t score;
};

// Rising GPA thresholds; the last row reached decides.
// clang-format off
inline constexpr std::array<ladder_row, 28> gpa_ladder{{
    {1.5f, 38},
    {1.6f, 40},
    {1.7f, 42},
    {1.8f, 44},
    {1.9f, 45},
    {2.0f, 46},
    {2.1f, 47},
    {2.2f, 48},
    {2.3f, 49},
    {2.4f, 51},
    {2.5f, 53},
    {2.6f, 55},
    {2.7f, 57},
    {2.8f, 59},
    {2.9f, 61},
    {3.0f, 63},
    {3.1f, 65},
    {3.2f, 66},
    {3.3f, 67},
    {3.4f, 68},
    {3.5f, 69},
    {3.6f, 70},
    {3.7f, 71},
    {3.8f, 73},
    {3.9f, 75},
    {4.0f, 77},
    {4.1f, 78},
    {4.2f, 79},
}};
// clang-format on

// Falling rank-fraction thresholds; the rows follow no formula.
// clang-format off
inline constexpr std::array<ladder_row, 59> class_rank_ladder{{
    {0.9978f, 22},
    {0.997f, 23},
    {0.996f, 24},
    {0.9946f, 25},
    {0.9929f, 26},
    {0.9906f, 27},
    {0.9878f, 28},
    {0.9842f, 29},
    {0.9798f, 30},
    {0.9744f, 31},
    {0.9678f, 32},
    {0.9599f, 33},
    {0.9505f, 34},
    {0.9394f, 35},
    {0.9265f, 36},
    {0.9115f, 37},
    {0.8944f, 38},
    {0.8747f, 39},
    {0.8531f, 40},
    {0.8298f, 41},
    {0.8023f, 42},
    {0.7734f, 43},
    {0.7422f, 44},
    {0.7088f, 45},
    {0.6736f, 46},
    {0.6368f, 47},
    {0.5987f, 48},
    {0.5596f, 49},
    {0.5199f, 50},
    {0.4802f, 51},
    {0.4405f, 52},
    {0.4014f, 53},
    {0.3633f, 54},
    {0.3265f, 55},
    {0.2913f, 56},
    {0.2579f, 57},
    {0.2267f, 58},
    {0.1978f, 59},
    {0.1712f, 60},
    {0.147f, 61},
    {0.1252f, 62},
    {0.1057f, 63},
    {0.0886f, 64},
    {0.0737f, 65},
    {0.0607f, 66},
    {0.0496f, 67},
    {0.0402f, 68},
    {0.0323f, 69},
    {0.0257f, 70},
    {0.0203f, 71},
    {0.0157f, 72},
    {0.0123f, 73},
    {0.0095f, 74},
    {0.0072f, 75},
    {0.0055f, 76},
    {0.0041f, 77},
    {0.0031f, 78},
    {0.0023f, 79},
    {0.0017f, 80},
}};
// clang-format on

inline constexpr std::int16_t gpa_score_below_ladder = 35;
inline constexpr std::int16_t class_rank_score_above_ladder = 20;

// 0 when no GPA is given; otherwise the score of the largest threshold not
// above the GPA's single-precision value, or 35 below them all. The GPA must
// lie within the single-precision range.
std::int16_t gpa_score(bool gpa_given, double gpa);

// (2 * rank - 1) / (2 * size) in single precision; 16-bit operands, so rank
// must lie in -16383..16383 and size in -16384..16383, size not 0.
float rank_fraction(std::int16_t rank, std::int16_t size);

// The GPA score when no rank is given; otherwise the score of the smallest
// threshold not below the rank fraction, or 20 above them all.
std::int16_t class_rank_score(bool rank_given, std::int16_t rank, std::int16_t size, std::int16_t gpa_score);

struct sat_scores {
    double math = 0.0;
    double verbal = 0.0;
    double sat2_first = 0.0;
    double sat2_second = 0.0;
    double sat2_third = 0.0;
    // Decided by the first SAT II box alone.
    bool sat2_given = false;
};

// The academic index on a base score (the class rank score or the GPA score);
// nothing when it leaves the 16-bit range.
std::optional<std::int16_t> academic_index(const sat_scores& scores, std::int16_t base);

// The academic index and the GPA-based one, which only gpa_scored_college is
// scored with.
struct index_pair {
    std::int16_t academic_index;
    std::int16_t gpa_academic_index;
};

// +2 for two or more AP scores of 5, then +3 when neither parent went to
// college, each added to both indexes; nothing when a sum leaves 16 bits.
std::optional<index_pair> add_bonuses(index_pair indexes, bool ap_bonus, bool first_generation_bonus);

}  // namespace kestrane
