#include "estimator/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kestrane {
namespace {

struct reading_case {
    std::string text;
    double expected;
};

class ReadNumber : public ::testing::TestWithParam<reading_case> {};

TEST_P(ReadNumber, ReadsTheNumberAtTheStart) {
    const auto& c = GetParam();
    const double value = read_number(c.text);
    EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadNumber,
    ::testing::Values(reading_case{"", 0.0}, reading_case{"700", 700.0}, reading_case{"7 00", 700.0},
                      reading_case{" 650 points", 650.0}, reading_case{"\t12\n", 12.0}, reading_case{"1\n2\t3", 123.0},
                      reading_case{"   ", 0.0}, reading_case{"abc", 0.0}, reading_case{"1e3", 1.0},
                      reading_case{"1E3", 1.0}, reading_case{"0x10", 0.0}, reading_case{"&H10", 0.0},
                      reading_case{"-2.5", -2.5}, reading_case{"+3", 3.0}, reading_case{"- 5", -5.0},
                      reading_case{"--5", 0.0}, reading_case{"5-3", 5.0}, reading_case{"3.7.1", 3.7},
                      reading_case{".5", 0.5}, reading_case{"5.", 5.0}, reading_case{".", 0.0}, reading_case{"-", 0.0},
                      reading_case{"\r5", 0.0}, reading_case{"4,5", 4.0}, reading_case{"3.69999999", 3.69999999},
                      reading_case{"3.6999999", 3.6999999}, reading_case{"0.1", 0.1}, reading_case{"4.33", 4.33},
                      reading_case{"12 3.4 5", 123.45}, reading_case{"2 . 5", 2.5}, reading_case{"00042", 42.0}));

TEST(ReadNumber, NearestDoubleForLongDigitRuns) {
    // 0.1 to fifty places is still the double nearest to one tenth.
    EXPECT_EQ(read_number("0.10000000000000000000000000000000000000000000000000"), 0.1);
    EXPECT_EQ(read_number("9007199254740993"), 9007199254740992.0);  // 2^53 + 1 rounds to even
}

TEST(ReadNumber, DigitsBeyondADoubleGiveInfinity) {
    const std::string huge = "1" + std::string(400, '0');
    EXPECT_EQ(read_number(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read_number("-" + huge), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(read_number("0." + std::string(400, '0') + "1"), 0.0);
}

struct whole_case {
    double value;
    std::optional<std::int16_t> expected;
};

class ToWholeNumber : public ::testing::TestWithParam<whole_case> {};

TEST_P(ToWholeNumber, RoundsHalvesToEvenWithinSixteenBits) {
    EXPECT_EQ(to_whole_number(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToWholeNumber,
                         ::testing::Values(whole_case{10.5, 10}, whole_case{11.5, 12}, whole_case{-2.5, -2},
                                           whole_case{140.5, 140}, whole_case{211.5, 212}, whole_case{216.5, 216},
                                           whole_case{10.49, 10}, whole_case{10.51, 11}, whole_case{32767.4, 32767},
                                           whole_case{32767.5, std::nullopt}, whole_case{-32768.5, -32768},
                                           whole_case{-32768.51, std::nullopt},
                                           whole_case{std::numeric_limits<double>::infinity(), std::nullopt},
                                           whole_case{-std::numeric_limits<double>::infinity(), std::nullopt},
                                           whole_case{std::numeric_limits<double>::quiet_NaN(), std::nullopt}));

TEST(WholeArithmetic, StaysWithinSixteenBits) {
    EXPECT_EQ(add_whole(32765, 2), 32767);
    EXPECT_EQ(add_whole(32766, 2), std::nullopt);
    EXPECT_EQ(subtract_whole(232, -32535), 32767);
    EXPECT_EQ(subtract_whole(232, -32536), std::nullopt);
    EXPECT_EQ(subtract_whole(-32767, 1), -32768);
}

TEST(DecimalText, PlainDigitsWithMinus) {
    EXPECT_EQ(decimal_text(0), "0");
    EXPECT_EQ(decimal_text(197), "197");
    EXPECT_EQ(decimal_text(-5), "-5");
    EXPECT_EQ(decimal_text(-32768), "-32768");
}

}  // namespace
}  // namespace kestrane
