/*
 * Checks the score functions one stage at a time and chained together: GPA points, class rank
 * points, the academic index built from SAT scores plus a points value, and the bonuses added
 * afterward. A table of fifteen worked profiles feeds each stage the output of the stage before
 * it, so a change in an early stage shows up under the sample number that SCOPED_TRACE reports.
 * Separate tests pin the GPA ladder under single-precision reading, rank fractions that land
 * exactly on a threshold, the ends of the rank ladder, half-to-even rounding of the index, and the
 * empty optional returned when an index or bonus would leave 16 bits.
 */
#include "estimator/scores.h"

#include <gtest/gtest.h>

#include <string>

#include "estimator/number_text.h"

namespace kestrane {
namespace {

// Sample profiles with every column worked out; empty strings are empty boxes.
struct sample {
    int number;
    // Entry texts as a user would type them; size is read only when rank is non-empty.
    std::string rank, size, gpa, math, verbal, sat2_1, sat2_2, sat2_3;
    bool ap, first_generation;
    // Expected outputs: GPA points, rank points, text9 as the index before bonuses, then both
    // indexes after bonuses, one built on rank points and one on GPA points.
    int gpa_score, class_rank_score, text9, academic_index, gpa_academic_index;
};

// Samples 1 and 2 differ only in GPA and the AP flag: AP adds 2 to both indexes (197 to 199, and
// 127 + 75 = 202 to 204). Sample 6 shows first generation adds 3 (93 to 96), and sample 10 shows
// both together add 5.
const sample samples[] = {
    {1, "10", "400", "", "650", "600", "600", "650", "700", false, false, 0, 70, 197, 197, 127},
    {2, "10", "400", "3.9", "650", "600", "600", "650", "700", true, false, 75, 70, 197, 199, 204},
    {3, "", "", "3.85", "700", "700", "", "", "", false, false, 73, 73, 213, 213, 213},
    {4, "1", "100", "", "705", "700", "", "", "", false, false, 0, 76, 216, 216, 140},
    {5, "2", "80", "", "705", "700", "", "", "", false, false, 0, 71, 212, 212, 140},
    {6, "125", "125", "2.5", "500", "520", "550", "", "", false, true, 53, 24, 93, 96, 125},
    {7, "2552", "2917", "", "600", "600", "", "", "", false, false, 0, 39, 159, 159, 120},
    {8, "", "", "3.6999999", "600", "600", "", "", "", false, false, 70, 70, 190, 190, 190},
    {9, "", "", "3.69999999", "600", "600", "", "", "", false, false, 71, 71, 191, 191, 191},
    {10, "", "", "", "800", "800", "800", "800", "800", true, true, 0, 0, 160, 165, 165},
    {11, "0", "300", "1.4", "200", "200", "", "", "", false, false, 35, 80, 120, 120, 75},
    {12, "301", "300", "0", "200", "200", "", "", "", false, false, 35, 20, 60, 60, 75},
    {13, "50", "200", "4.33", "640", "660", "700", "", "", false, false, 79, 57, 145, 145, 167},
    {14, "", "", "", "700", "710", "0", "", "", false, false, 0, 0, 70, 70, 70},
    {15, "30", "300", "3.3", "620", "580", "", "700", "700", false, false, 67, 63, 183, 183, 187},
};

// Reads the text and converts it to a whole 16-bit number, dereferencing the optional unchecked,
// so it suits only texts that convert, as every rank and size sample does.
std::int16_t whole(const std::string& text) { return *to_whole_number(read_number(text)); }

TEST(Scores, SampleProfilesGiveEveryColumn) {
    for (const sample& s : samples) {
        SCOPED_TRACE("sample " + std::to_string(s.number));
        // An empty GPA box is passed as not given; every sample without a GPA scores 0, whatever
        // read_number makes of the empty text.
        const std::int16_t gpa_points = gpa_score(!s.gpa.empty(), read_number(s.gpa));
        EXPECT_EQ(gpa_points, s.gpa_score);
        const bool rank_given = !s.rank.empty();
        // Rank and size are read only when a rank is typed; otherwise class_rank_score returns the
        // GPA points passed last, which is why samples 3, 8 and 9 have equal GPA and rank columns.
        const std::int16_t rank_points =
            class_rank_score(rank_given, rank_given ? whole(s.rank) : 0, rank_given ? whole(s.size) : 0, gpa_points);
        EXPECT_EQ(rank_points, s.class_rank_score);
        // The last flag comes from whether the first SAT II box has text, so sample 14's "0" still
        // counts and drops its index to 70, while sample 15's empty first box leaves the second
        // and third boxes ignored.
        sat_scores scores{read_number(s.math),   read_number(s.verbal), read_number(s.sat2_1),
                          read_number(s.sat2_2), read_number(s.sat2_3), !s.sat2_1.empty()};
        const auto index = academic_index(scores, rank_points);
        // The same SAT scores build a second index on GPA points; after bonuses it becomes the
        // gpa_academic_index column.
        const auto gpa_index = academic_index(scores, gpa_points);
        ASSERT_TRUE(index && gpa_index);
        EXPECT_EQ(*index, s.text9);
        // Both indexes are raised together; the test against 16-bit overflow shows the result is
        // empty if either one overflows.
        const auto raised = add_bonuses({*index, *gpa_index}, s.ap, s.first_generation);
        ASSERT_TRUE(raised);
        EXPECT_EQ(raised->academic_index, s.academic_index);
        EXPECT_EQ(raised->gpa_academic_index, s.gpa_academic_index);
    }
}

// Below 1.5 every value, including 0, negatives and a text of blanks, scores 35, and the ladder
// tops out at 79 from 4.2, so 4.33 scores the same.
TEST(Scores, GpaLadderGoesBySinglePrecision) {
    struct gpa_case {
        const char* text;
        int score;
    };
    // Read in single precision, 3.69999999 rounds to the same value as 3.7 while 3.6999999 stays
    // just below it, which is why they score 71 and 70.
    const gpa_case cases[] = {
        {"0", 35},          {"-3", 35},  {"1.4", 35}, {"1.49999", 35}, {"1.5", 38},  {"1.6", 40},  {"1.7", 42},
        {"1.8", 44},        {"1.9", 45}, {"2", 46},   {"2.1", 47},     {"2.2", 48},  {"2.3", 49},  {"2.4", 51},
        {"2.5", 53},        {"2.6", 55}, {"2.7", 57}, {"2.8", 59},     {"2.9", 61},  {"3", 63},    {"3.1", 65},
        {"3.2", 66},        {"3.3", 67}, {"3.4", 68}, {"3.5", 69},     {"3.6", 70},  {"3.7", 71},  {"3.8", 73},
        {"3.9", 75},        {"4", 77},   {"4.1", 78}, {"4.2", 79},     {"4.33", 79}, {"3.85", 73}, {"3.6999999", 70},
        {"3.69999999", 71}, {"   ", 35},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gpa_score(true, read_number(c.text)), c.score) << c.text;
    }
    // A GPA marked not given scores 0 whatever its value.
    EXPECT_EQ(gpa_score(false, 3.9), 0);
}

// The expected fractions fit (2 * rank - 1) / (2 * size): 125 of 125 gives 249/250 = 0.996 and 6
// of 1000 gives 11/2000 = 0.0055. A fraction equal to a threshold takes that threshold's row.
TEST(Scores, RankFractionOnAThresholdTakesThatRow) {
    struct rank_case {
        int rank, size;
        float fraction;
        int score;
    };
    const rank_case cases[] = {
        {125, 125, 0.996F, 24},
        {499, 500, 0.997F, 23},
        {6, 1000, 0.0055F, 76},
        {2552, 2917, 0.8747F, 39},
    };
    for (const auto& c : cases) {
        const auto rank = static_cast<std::int16_t>(c.rank);
        const auto size = static_cast<std::int16_t>(c.size);
        // Exact float equality: the computed fraction must round to the same float as the literal.
        EXPECT_EQ(rank_fraction(rank, size), c.fraction) << c.rank << "/" << c.size;
        EXPECT_EQ(class_rank_score(true, rank, size, 0), c.score) << c.rank << "/" << c.size;
    }
    // In double precision 2552 of 2917 lies above 0.8747 and would score 38.
    EXPECT_GT(5103.0 / 5834.0, 0.8747);
}

// Fractions below the lowest threshold, zero and negative ones included, score the top 80;
// fractions above the highest score the bottom 20; without a rank the GPA points pass through,
// even 0.
TEST(Scores, ClassRankLadderEnds) {
    EXPECT_EQ(class_rank_score(true, 1, 1000, 0), 80);  // 1/2000 below 0.0017
    EXPECT_EQ(class_rank_score(true, 0, 300, 0), 80);   // negative fraction
    EXPECT_EQ(class_rank_score(true, -5, 10, 0), 80);
    EXPECT_EQ(class_rank_score(true, 301, 300, 0), 20);       // rank past the class
    EXPECT_EQ(class_rank_score(true, 1000, 1000, 0), 20);     // 1999/2000 above 0.9978
    EXPECT_EQ(class_rank_score(true, 16383, -16384, 0), 80);  // widest operands: 32765 / -32768
    EXPECT_EQ(class_rank_score(false, 1, 100, 71), 71);
    EXPECT_EQ(class_rank_score(false, 1, 100, 0), 0);
}

TEST(Scores, AcademicIndexHalvesToEven) {
    // 0.1 * 1405 + 71 is exactly 211.5; 0.1 * 1405 + 76 is 216.5.
    EXPECT_EQ(academic_index({705, 700, 0, 0, 0, false}, 71), 212);
    EXPECT_EQ(academic_index({705, 700, 0, 0, 0, false}, 76), 216);
    // With 0 points the index is 0.1 * 1405 = 140.5, which rounds to the even 140.
    EXPECT_EQ(academic_index({705, 700, 0, 0, 0, false}, 0), 140);
    // The SAT II boxes count only when the first one was filled in.
    EXPECT_EQ(academic_index({620, 580, 0, 700, 700, false}, 63), 183);
    // The same boxes with the flag set change 183 to 170, so the flag alone decides whether the
    // SAT II boxes count.
    EXPECT_EQ(academic_index({620, 580, 0, 700, 700, true}, 63), 170);
}

TEST(Scores, IndexesOutsideSixteenBitsAreReported) {
    EXPECT_EQ(academic_index({800, 800, 1e7, 0, 0, true}, 80), std::nullopt);
    EXPECT_EQ(academic_index({800, 800, -1e7, 0, 0, true}, 80), std::nullopt);
    EXPECT_EQ(academic_index({800, 800, 1e300, -1e300, 1e300, true}, 0), std::nullopt);
    // With bonuses of 2 and 3, 32766 + 2 and 100 + 32763 + 5 both reach 32768, one past the 16-bit
    // maximum, while 32764 + 3 lands on 32767 exactly.
    EXPECT_EQ(add_bonuses({32766, 100}, true, false), std::nullopt);
    EXPECT_EQ(add_bonuses({32764, 100}, false, true)->academic_index, 32767);
    EXPECT_EQ(add_bonuses({100, 32763}, true, true), std::nullopt);
}

}  // namespace
}  // namespace kestrane
