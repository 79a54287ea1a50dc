/*
 * Turns grades and test scores into the two academic indexes. gpa_score and class_rank_score look
 * up the ladder tables, and the class rank score falls back to the GPA score. academic_index adds
 * the SAT sums to one of these scores as a base, and add_bonuses raises both indexes together. A
 * result outside 16 bits gives nothing instead of a wrapped value.
 */
#include "scores.h"

#include "number_text.h"

namespace kestrane {

std::int16_t gpa_score(bool gpa_given, double gpa) {
    if (!gpa_given) {
        return 0;
    }
    // The GPA is compared in single precision with float thresholds; 3.0 reaches 3.0f and scores
    // 63, and 2.95 stops at 2.9 and scores 61.
    const auto g = static_cast<float>(gpa);
    std::int16_t score = gpa_score_below_ladder;
    for (const ladder_row& row : gpa_ladder) {
        if (g >= row.threshold) {
            score = row.score;
        }
    }
    return score;
}

float rank_fraction(std::int16_t rank, std::int16_t size) {
    // Rank 3 of 10 gives 5 / 20 = 0.25, which passes 0.2579 but not 0.2267, so the score is 57.
    const auto twice_rank_less_one = static_cast<std::int16_t>(2 * rank - 1);
    const auto twice_size = static_cast<std::int16_t>(2 * size);
    return static_cast<float>(twice_rank_less_one) / static_cast<float>(twice_size);
}

std::int16_t class_rank_score(bool rank_given, std::int16_t rank, std::int16_t size, std::int16_t gpa_score) {
    if (!rank_given) {
        return gpa_score;
    }
    const float h = rank_fraction(rank, size);
    std::int16_t score = class_rank_score_above_ladder;
    for (const ladder_row& row : class_rank_ladder) {
        if (h <= row.threshold) {
            score = row.score;
        }
    }
    return score;
}

std::optional<std::int16_t> academic_index(const sat_scores& scores, std::int16_t base) {
    // Each operation rounds on its own, in this order; another order gives
    // other indexes.
    double x = 0.0;
    if (scores.sat2_given) {
        // Math 700, verbal 600, SAT II sum 2100 and base 60 give 65 + 69.993 + 60 = 194.993, so
        // 195; without SAT II the index is 130 + 60 = 190.
        const double sat = 0.05 * (scores.math + scores.verbal);
        const double sat2 = 0.03333 * ((scores.sat2_first + scores.sat2_second) + scores.sat2_third);
        x = (sat + sat2) + static_cast<double>(base);
    } else {
        x = 0.1 * (scores.math + scores.verbal) + static_cast<double>(base);
    }
    return to_whole_number(x);
}

std::optional<index_pair> add_bonuses(index_pair indexes, bool ap_bonus, bool first_generation_bonus) {
    const auto raise = [&indexes](std::int16_t bonus) -> bool {
        const auto academic = add_whole(indexes.academic_index, bonus);
        const auto gpa_based = add_whole(indexes.gpa_academic_index, bonus);
        if (!academic || !gpa_based) {
            return false;
        }
        // Both indexes change only when both sums fit, so a failed raise leaves neither half
        // updated.
        indexes = {*academic, *gpa_based};
        return true;
    };
    // The AP bonus is applied before the first-generation one, and a failure in either empties the
    // whole result.
    if (ap_bonus && !raise(2)) {
        return std::nullopt;
    }
    if (first_generation_bonus && !raise(3)) {
        return std::nullopt;
    }
    return indexes;
}

}  // namespace kestrane
