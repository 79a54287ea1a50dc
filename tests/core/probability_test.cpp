/*
 * Checks the admission estimate against d_table. admission_probability turns a college's index
 * value and the student's adjusted index into a probability, which shown_percentage and
 * probability_band read for display. adjusted_index moves the index by the extracurricular rank.
 * build_result_lists runs every college into the all-schools and band lists. Overflow in any
 * 16-bit step gives no result rather than a wrong value.
 */
#include "estimator/probability.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "d_table.h"
#include "estimator/college_table.h"

namespace kestrane {
namespace {

using testing::expected_band;

// Maps the test's band enum onto the code's, so expectations from d_table can be compared with
// probability_band.
band to_band(expected_band b) {
    switch (b) {
        case expected_band::primary:
            return band::primary;
        case expected_band::safety:
            return band::safety;
        case expected_band::reach:
            return band::reach;
        case expected_band::none:
            break;
    }
    return band::none;
}

// Since d is the index value less the adjusted index, adjusted is set to index value - d. The
// range -400 to 400 reaches into both open-ended rows. The last check ties the two-blank rule to a
// probability below 0.1 exactly when d is 12 or more.
TEST(AdmissionProbability, EveryDifferenceShowsItsPercentAndBand) {
    // Over the whole d table, with the college and the student at both ends
    // of the plausible range.
    for (int index_value : {171, 200, 232}) {
        for (int d = -400; d <= 400; ++d) {
            const auto adjusted = static_cast<std::int16_t>(index_value - d);
            const auto p = admission_probability(static_cast<std::int16_t>(index_value), adjusted);
            ASSERT_TRUE(p) << d;
            const auto& row = testing::row_for(d);
            EXPECT_EQ(shown_percentage(*p), row.shown) << "d=" << d;
            EXPECT_EQ(probability_band(*p), to_band(row.band)) << "d=" << d;
            EXPECT_EQ(*p >= 0.1F, d < 12) << "d=" << d;
        }
    }
}

TEST(AdmissionProbability, ValuesNearTheBandLimits) {
    // With index value 200 the adjusted index is 200 - d, so p(d) is the probability for
    // difference d.
    const auto p = [](int d) { return *admission_probability(200, static_cast<std::int16_t>(200 - d)); };
    EXPECT_EQ(p(0), 0.5F);
    EXPECT_EQ(p(-5), 0.75F);
    EXPECT_EQ(p(5), 0.25F);
    EXPECT_EQ(p(10), 0.125F);
    // d = -120 gives exactly 1, and d = -119 gives the largest float below 1, which shows 99, not
    // 100.
    EXPECT_EQ(p(-120), 1.0F);
    EXPECT_EQ(p(-119), 1.0F - std::ldexp(1.0F, -24));
    // From d = 29 up the probability stays at 0.015, so 400 gives the same as 29.
    EXPECT_EQ(p(29), 0.015F);
    EXPECT_EQ(p(400), 0.015F);
    struct near_case {
        int d;
        double p;
    };
    // These sit either side of band limits. -9 at 0.8564 shows 85 with no band, while -8 at 0.8351
    // is safety. 11 at 0.1088 is reach, while 12 at 0.0947 has no band.
    for (const auto& c : {near_case{-9, 0.8564}, near_case{-8, 0.8351}, near_case{-2, 0.6211}, near_case{-1, 0.5647},
                          near_case{1, 0.4353}, near_case{2, 0.3789}, near_case{11, 0.1088}, near_case{12, 0.0947},
                          near_case{28, 0.0103}}) {
        EXPECT_NEAR(p(c.d), c.p, 0.00005) << "d=" << c.d;
    }
}

// 232 - (-32536) and 32763 + 5 both come to 32768, one past the 16-bit top.
TEST(AdmissionProbability, SixteenBitStepsThatOverflowAreReported) {
    EXPECT_TRUE(admission_probability(232, -32535));
    EXPECT_FALSE(admission_probability(232, -32536));  // A - C past 32767
    EXPECT_TRUE(admission_probability(171, 32762));
    EXPECT_FALSE(admission_probability(171, 32763));  // C + 5 past 32767
}

TEST(AdjustedIndex, HalvesGoToTheEvenNeighbour) {
    struct adjusted_case {
        double extracurricular;
        int index;
        int adjusted;
    };
    // Rank 5 leaves the index as it is; lower ranks lower it and higher ranks raise it, and a
    // fractional rank such as 7.5 is accepted. With rank 6, both 200 and 201 come to 202.
    const adjusted_case cases[] = {
        {6, 200, 202}, {6, 201, 202},   {4, 200, 198}, {4, 201, 200},  {8, 200, 204},  {8, 201, 206},
        {2, 200, 196}, {2, 201, 196},   {7, 200, 203}, {9, 200, 206},  {3, 200, 197},  {1, 200, 194},
        {5, 200, 200}, {7.5, 200, 204}, {0, 200, 192}, {12, 200, 210}, {-3, 200, 188},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(adjusted_index(static_cast<std::int16_t>(c.index), c.extracurricular), c.adjusted)
            << c.extracurricular << " on " << c.index;
    }
    // A rank that pushes the result past 16 bits, or an infinite rank, gives nothing.
    EXPECT_EQ(adjusted_index(200, 21900), std::nullopt);
    EXPECT_EQ(adjusted_index(200, HUGE_VAL), std::nullopt);
}

// Splits text into lines that keep their CR LF; a tail without CR LF fails the test and is
// dropped.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end + 2 - start));
        start = end + 2;
    }
    return lines;
}

TEST(ResultLists, EveryCollegeInTableOrderAndEachBandApart) {
    // Index 200 with an average extracurricular rank: d is the index value
    // less 200 for every college but Princeton, scored on 150.
    const auto lists = build_result_lists({200, 150}, 5.0);
    ASSERT_TRUE(lists);
    const auto all = lines_of(lists->all_schools);
    ASSERT_EQ(all.size(), 153U);
    std::string primary;
    std::string safety;
    std::string reach;
    for (int number = 1; number <= 153; ++number) {
        const college& c = college_number(number);
        // Number 98 is the college that gpa_scored_college names, scored on the second index of
        // the pair.
        const int d = c.index_value - (number == 98 ? 150 : 200);
        const std::string name{c.name};
        // One line per college in table order, so college n is at position n - 1.
        EXPECT_EQ(all[static_cast<std::size_t>(number - 1)], testing::all_schools_line(d, name));
        switch (testing::row_for(d).band) {
            case expected_band::primary:
                primary += testing::band_line(d, name);
                break;
            case expected_band::safety:
                safety += testing::band_line(d, name);
                break;
            case expected_band::reach:
                reach += testing::band_line(d, name);
                break;
            case expected_band::none:
                break;
        }
    }
    EXPECT_EQ(lists->primary, primary);
    EXPECT_EQ(lists->safety, safety);
    EXPECT_EQ(lists->reach, reach);
    EXPECT_EQ(all.front(), " 97%  American University\r\n");
    // Princeton's 231 on 150 gives d = 81, in the last row: 1% with two blanks.
    EXPECT_EQ(all[97], "  1%  Princeton University\r\n");
    EXPECT_EQ(all.back(), "  1%  Yale University\r\n");
}

// Index 400 puts every d at or below 232 - 400 = -168, so every college shows 100 and joins no
// band. Index 0 puts every d at 171 or more, so every college shows 1% with two blanks.
TEST(ResultLists, ExtremeIndexesFillOnlyTheEnds) {
    const auto top = build_result_lists({400, 400}, 5.0);
    ASSERT_TRUE(top);
    EXPECT_EQ(lines_of(top->all_schools).front(), " 100%  American University\r\n");
    EXPECT_EQ(lines_of(top->all_schools).back(), " 100%  Yale University\r\n");
    EXPECT_EQ(top->primary + top->safety + top->reach, "");
    const auto bottom = build_result_lists({0, 0}, 5.0);
    ASSERT_TRUE(bottom);
    for (const auto& line : lines_of(bottom->all_schools)) {
        EXPECT_EQ(line.substr(0, 6), "  1%  ");
    }
    EXPECT_EQ(bottom->primary + bottom->safety + bottom->reach, "");
}

TEST(ResultLists, OverflowAnywhereGivesNoLists) {
    // Princeton's 231 - (-32700) = 32931 is past 32767, and one failing college is enough for no
    // lists at all. At -32500 it comes to 32731, which fits.
    EXPECT_FALSE(build_result_lists({32763, 200}, 5.0));   // C + 5 overflows
    EXPECT_FALSE(build_result_lists({200, -32700}, 5.0));  // only Princeton's A - C overflows
    EXPECT_TRUE(build_result_lists({200, -32500}, 5.0));
}

}  // namespace
}  // namespace kestrane
