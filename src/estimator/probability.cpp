/*
 * Turns a student's two indexes into a chance of admission for each college and formats these as
 * text lists. adjusted_index shifts an index by the extracurricular rank, admission_probability
 * maps the gap between a college's index value and that adjusted index to a chance, and
 * shown_percentage and probability_band decide how each line reads and which band list it joins.
 * build_result_lists drives these over the college table, and any 16-bit overflow along the way
 * leaves the whole result empty.
 */
#include "probability.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "college_table.h"
#include "number_text.h"

namespace kestrane {

std::optional<std::int16_t> adjusted_index(std::int16_t index, double extracurricular) {
    // Extracurricular 7 gives a shift of 3, so index 180 becomes 183; extracurricular 6 gives 1.5,
    // so 181.5 rounds to the even 182.
    const double shift = (-5.0 + extracurricular) * 1.5;
    return to_whole_number(static_cast<double>(index) + shift);
}

std::optional<float> admission_probability(std::int16_t index_value, std::int16_t adjusted) {
    float p = 0.0F;
    if (index_value >= adjusted) {
        const auto d = subtract_whole(index_value, adjusted);
        if (!d) {
            return std::nullopt;
        }
        // The college is at or above the student, so the chance falls from one half: A = 60 and C
        // = 50 give d = 10, so 0.5 * 0.5^2 = 0.125.
        p = static_cast<float>(0.5 * std::pow(0.5, 0.2 * static_cast<double>(*d)));
    } else {
        // C + 5 can overflow even when C - A would not, so each step is checked on its own.
        const auto shifted = add_whole(adjusted, 5);
        if (!shifted) {
            return std::nullopt;
        }
        const auto k = subtract_whole(*shifted, index_value);
        if (!k) {
            return std::nullopt;
        }
        const auto q = static_cast<float>(std::pow(0.5, 0.2 * static_cast<double>(*k)));
        // C = 60 and A = 50 give k = 15 and q = 0.125, so p = 0.875; at A = C, k = 5 would give
        // 0.5, which matches the other branch.
        p = 1.0F - q;
    }
    if (p < 0.01F) {
        // 0.015 shows as 1% and falls in no band, so very low chances still print as 1% and never
        // as 0%.
        p = 0.015F;
    }
    return p;
}

int shown_percentage(float probability) {
    const float percent = 100.0F * probability;
    // 0.125 becomes 12.5 and shows as 12; 0.875 shows as 87.
    return static_cast<int>(std::floor(percent));
}

band probability_band(float p) {
    // The three tests are made independently; the limits do not overlap.
    band result = band::none;
    if (p >= 0.4F && p <= 0.6F) {
        result = band::primary;
    }
    if (p > 0.6F && p <= 0.85F) {
        result = band::safety;
    }
    if (p >= 0.1F && p < 0.4F) {
        result = band::reach;
    }
    return result;
}

namespace {

// Appends in place, where decimal_text would build a string per line.
void append_decimal(std::string& text, int value) {
    // digits10 + 2 leaves room for every digit of any int and a sign, so to_chars cannot run out
    // of space.
    std::array<char, std::numeric_limits<int>::digits10 + 2> digits;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), written.ptr);
}

}  // namespace

std::optional<result_lists> build_result_lists(index_pair indexes, double extracurricular) {
    const auto adjusted = adjusted_index(indexes.academic_index, extracurricular);
    const auto gpa_adjusted = adjusted_index(indexes.gpa_academic_index, extracurricular);
    if (!adjusted || !gpa_adjusted) {
        return std::nullopt;
    }
    // All probabilities first, so the power calls overlap instead of each
    // waiting on the formatting of the line before. The adjusted index is the
    // same for every college but one, so a probability depends only on the
    // index value and each value's is worked out once.
    constexpr auto value_range =
        std::minmax_element(college_table.begin(), college_table.end(),
                            [](const college& a, const college& b) { return a.index_value < b.index_value; });
    // These limits are computed at compile time, so by_value and known have one slot for each
    // index value between the lowest and the highest.
    constexpr int lowest_value = value_range.first->index_value;
    constexpr int highest_value = value_range.second->index_value;
    std::array<float, highest_value - lowest_value + 1> by_value{};
    std::array<bool, highest_value - lowest_value + 1> known{};
    std::array<float, college_count> probabilities{};
    for (int number = 1; number <= college_count; ++number) {
        const std::int16_t value = college_number(number).index_value;
        float& probability = probabilities[static_cast<std::size_t>(number - 1)];
        // This college uses the GPA-based adjusted index, so it skips the shared memo, whose
        // entries hold only the academic index's chances.
        if (number == gpa_scored_college) {
            const auto p = admission_probability(value, *gpa_adjusted);
            if (!p) {
                return std::nullopt;
            }
            probability = *p;
            continue;
        }
        const auto slot = static_cast<std::size_t>(value - lowest_value);
        if (!known[slot]) {
            const auto p = admission_probability(value, *adjusted);
            if (!p) {
                return std::nullopt;
            }
            by_value[slot] = *p;
            known[slot] = true;
        }
        probability = by_value[slot];
    }
    result_lists lists;
    lists.all_schools.reserve(college_count * 36);
    for (int number = 1; number <= college_count; ++number) {
        const college& entry = college_number(number);
        const float* p = &probabilities[static_cast<std::size_t>(number - 1)];
        std::string& all = lists.all_schools;
        // This padding goes only into the all-schools list, before line_start, so lines below 10%
        // start one place further in there.
        if (*p < 0.1F) {
            all += ' ';
        }
        // From here the line is the same in the all-schools list and a band.
        const std::size_t line_start = all.size();
        all += ' ';
        append_decimal(all, shown_percentage(*p));
        all += "%  ";
        all += entry.name;
        all += "\r\n";
        std::string* band_list = nullptr;
        switch (probability_band(*p)) {
            case band::primary:
                band_list = &lists.primary;
                break;
            case band::safety:
                band_list = &lists.safety;
                break;
            case band::reach:
                band_list = &lists.reach;
                break;
            case band::none:
                break;
        }
        if (band_list != nullptr) {
            band_list->append(all, line_start, std::string::npos);
        }
    }
    return lists;
}

}  // namespace kestrane
