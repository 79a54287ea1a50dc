#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// Reads the number at the start of a text box's text: blanks, tabs and line
// feeds are skipped wherever they stand until reading stops, one optional
// leading sign, "." once as the decimal point, and the first other character
// ends the number. Nothing read gives 0. Exponents and other bases are not
// understood, so "1e3" reads 1. Digits past the range of a double give an
// infinity of the number's sign.
double read_number(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour, and gives
// nothing when the result leaves the 16-bit signed range (or is not finite).
std::optional<std::int16_t> to_whole_number(double value);

// A 16-bit sum or difference, or nothing when it leaves the 16-bit range.
inline std::optional<std::int16_t> add_whole(std::int16_t a, std::int16_t b) {
    const int sum = int{a} + int{b};
    if (sum < INT16_MIN || sum > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(sum);
}

inline std::optional<std::int16_t> subtract_whole(std::int16_t a, std::int16_t b) {
    const int difference = int{a} - int{b};
    if (difference < INT16_MIN || difference > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(difference);
}

// Plain decimal digits with a leading "-" when negative.
std::string decimal_text(std::int16_t value);

}  // namespace kestrane
