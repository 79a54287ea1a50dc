#include "number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrane {

namespace {

bool is_skipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double read_number(std::string_view text) {
    // Gather the characters that make up the number, dropping skipped ones,
    // then convert once so the result is correctly rounded.
    std::string number;
    bool negative = false;
    bool seen_sign = false;
    bool seen_point = false;
    bool seen_digit = false;
    bool nonzero_before_point = false;
    for (char c : text) {
        if (is_skipped(c)) {
            continue;
        }
        if ((c == '+' || c == '-') && !seen_sign && !seen_digit && !seen_point) {
            seen_sign = true;
            negative = c == '-';
            continue;
        }
        if (c == '.' && !seen_point) {
            seen_point = true;
            number += c;
            continue;
        }
        if (is_digit(c)) {
            seen_digit = true;
            if (!seen_point && c != '0') {
                nonzero_before_point = true;
            }
            number += c;
            continue;
        }
        break;
    }
    if (!seen_digit) {
        return 0.0;
    }
    double value = 0.0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too many digits before the point overflows; a long run of zeros
        // after it underflows to zero.
        value = nonzero_before_point ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != last) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::optional<std::int16_t> to_whole_number(double value) {
    // nearbyint follows the current rounding mode, which is to-nearest-even.
    const double rounded = std::nearbyint(value);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() && rounded <= std::numeric_limits<std::int16_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::string decimal_text(std::int16_t value) { return std::to_string(value); }

}  // namespace kestrane
