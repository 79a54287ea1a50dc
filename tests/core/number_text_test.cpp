/*
 * Pins down the number-text helpers. read_number takes the number at the start of a text, skipping
 * blanks, tabs and line feeds even between digits, and stops at the first character that cannot
 * continue it. to_whole_number rounds to a 16-bit whole number, halves to the even neighbour, and
 * gives nothing outside that range. add_whole and subtract_whole give nothing on 16-bit overflow,
 * and decimal_text writes plain digits. The parameterized suites are named from each case's name
 * field.
 */
#include "estimator/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kestrane {
namespace {

// Each case table gives its cases a name (letters, digits and underscores),
// which becomes the test's name.
template <class test_case>
std::string case_name(const ::testing::TestParamInfo<test_case>& info) {
    // Names must also be unique within a suite, since gtest rejects duplicate parameter names.
    return info.param.name;
}

struct reading_case {
    const char* name;
    std::string text;
    double expected;
};

class ReadNumber : public ::testing::TestWithParam<reading_case> {};

// EXPECT_EQ compares doubles exactly, so each expected value must be the very double that the read
// text denotes.
TEST_P(ReadNumber, ReadsTheNumberAtTheStart) {
    const auto& c = GetParam();
    const double value = read_number(c.text);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
}

// Blanks inside are skipped, so "7 00" reads as 700. A sign counts only at the start: "--5" gives
// 0 and "5-3" stops at 5. A carriage return is not skipped, so "\r5" gives 0, and neither
// exponents nor hexadecimal prefixes are read.
const reading_case reading_cases[] = {
    {"empty", "", 0.0},
    {"digits", "700", 700.0},
    {"blank_between_digits", "7 00", 700.0},
    {"blank_before_and_word_after", " 650 points", 650.0},
    {"tab_before_and_line_feed_after", "\t12\n", 12.0},
    {"line_feed_and_tab_between_digits", "1\n2\t3", 123.0},
    {"only_blanks", "   ", 0.0},
    {"letters", "abc", 0.0},
    {"exponent_not_read", "1e3", 1.0},
    {"capital_exponent_not_read", "1E3", 1.0},
    {"hexadecimal_prefix_not_read", "0x10", 0.0},
    {"ampersand_h_prefix_not_read", "&H10", 0.0},
    {"negative_decimal", "-2.5", -2.5},
    {"plus_sign", "+3", 3.0},
    {"blank_after_sign", "- 5", -5.0},
    {"two_signs", "--5", 0.0},
    {"sign_after_digits_ends_number", "5-3", 5.0},
    {"second_point_ends_number", "3.7.1", 3.7},
    {"point_first", ".5", 0.5},
    {"point_last", "5.", 5.0},
    {"point_alone", ".", 0.0},
    {"sign_alone", "-", 0.0},
    {"carriage_return_is_not_skipped", "\r5", 0.0},
    {"comma_ends_number", "4,5", 4.0},
    {"eight_nines", "3.69999999", 3.69999999},
    {"seven_nines", "3.6999999", 3.6999999},
    {"one_tenth", "0.1", 0.1},
    {"highest_gpa", "4.33", 4.33},
    {"blanks_on_both_sides_of_point", "12 3.4 5", 123.45},
    {"blanks_around_point", "2 . 5", 2.5},
    {"leading_zeros", "00042", 42.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadNumber, ::testing::ValuesIn(reading_cases), case_name<reading_case>);

// The result must be the correctly rounded double of the whole digit run. Here 2^53 + 1 lies
// halfway between 2^53 and 2^53 + 2 and goes to the even one.
TEST(ReadNumber, NearestDoubleForLongDigitRuns) {
    // 0.1 to fifty places is still the double nearest to one tenth.
    EXPECT_EQ(read_number("0.10000000000000000000000000000000000000000000000000"), 0.1);
    EXPECT_EQ(read_number("9007199254740993"), 9007199254740992.0);  // 2^53 + 1 rounds to even
}

// Too many digits overflow to a signed infinity rather than failing, and a value too small
// underflows to zero.
TEST(ReadNumber, DigitsBeyondADoubleGiveInfinity) {
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(read_number(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read_number("-" + huge), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(read_number("0." + std::string(400, '0') + "1"), 0.0);
}

struct whole_case {
    const char* name;
    double value;
    // nullopt marks values that have no 16-bit whole number.
    std::optional<std::int16_t> expected;
};

class ToWholeNumber : public ::testing::TestWithParam<whole_case> {};

TEST_P(ToWholeNumber, RoundsHalvesToEvenWithinSixteenBits) {
    EXPECT_EQ(to_whole_number(GetParam().value), GetParam().expected) << GetParam().value;
}

// 32767.5 rounds to 32768, one past the top, so it gives nothing. -32768.5 rounds to the even
// -32768 and stays in range, but -32768.51 rounds to -32769.
const whole_case whole_cases[] = {
    {"half_down_to_even", 10.5, 10},
    {"half_up_to_even", 11.5, 12},
    {"negative_half_to_even", -2.5, -2},
    {"index_half_140_5", 140.5, 140},
    {"index_half_211_5", 211.5, 212},
    {"index_half_216_5", 216.5, 216},
    {"just_below_half", 10.49, 10},
    {"just_above_half", 10.51, 11},
    {"highest_whole_number", 32767.4, 32767},
    {"past_highest_whole_number", 32767.5, std::nullopt},
    {"lowest_whole_number", -32768.5, -32768},
    {"past_lowest_whole_number", -32768.51, std::nullopt},
    {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
    {"minus_infinity", -std::numeric_limits<double>::infinity(), std::nullopt},
    {"not_a_number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, ToWholeNumber, ::testing::ValuesIn(whole_cases), case_name<whole_case>);

// 232 - (-32535) is 32767, the top, and one more overflows; these are the same steps the
// probability tests probe.
TEST(WholeArithmetic, StaysWithinSixteenBits) {
    EXPECT_EQ(add_whole(32765, 2), 32767);
    EXPECT_EQ(add_whole(32766, 2), std::nullopt);
    EXPECT_EQ(subtract_whole(232, -32535), 32767);
    EXPECT_EQ(subtract_whole(232, -32536), std::nullopt);
    EXPECT_EQ(subtract_whole(-32767, 1), -32768);
}

// No separator or plus sign; -32768, the lowest 16-bit value, is written in full.
TEST(DecimalText, PlainDigitsWithMinus) {
    EXPECT_EQ(decimal_text(0), "0");
    EXPECT_EQ(decimal_text(197), "197");
    EXPECT_EQ(decimal_text(-5), "-5");
    EXPECT_EQ(decimal_text(-32768), "-32768");
}

}  // namespace
}  // namespace kestrane
