/*
 * Checks the college table against fixed expectations. A sample of entries is looked up by number
 * through college_number, from 1 for the first row to 153 for the last. Other rules are checked
 * over all 153 rows: index values stay in range, names use only a few characters, and no name
 * repeats. The counts and name lengths pinned here change with any edit to a row, so such an edit
 * means updating them too.
 */
#include "estimator/college_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace kestrane {
namespace {

TEST(CollegeTable, NamedEntries) {
    struct entry_case {
        int number;
        std::string_view name;
        int index_value;
    };
    const entry_case cases[] = {
        {1, "American University", 179},
        {3, "College of the Atlantic", 194},
        {24, "University of Chicago", 204},
        {43, "George Washington University", 193},
        {53, "Harvard University", 232},
        {80, "MIT", 224},
        {83, "University of NC-Chapel Hill", 194},
        {95, "University of Pittsburgh", 171},
        {98, "Princeton University", 231},
        {109, "Univ of Southern Calif", 193},
        {120, "Spelman College", 171},
        {153, "Yale University", 225},
    };
    EXPECT_EQ(college_table.size(), 153U);
    for (const auto& c : cases) {
        EXPECT_EQ(college_number(c.number).name, c.name) << c.number;
        EXPECT_EQ(college_number(c.number).index_value, c.index_value) << c.number;
    }
    // The probability tests score college 98 on a separate index from the rest; this ties that
    // number to the name.
    EXPECT_EQ(college_number(gpa_scored_college).name, "Princeton University");
}

TEST(CollegeTable, NamesAndValuesKeepTheirRules) {
    std::set<std::string_view> names;
    int count_191 = 0;
    int count_194 = 0;
    // Starts above any expected name length, so the first name always lowers it.
    std::size_t shortest = 100;
    std::size_t longest = 0;
    for (const college& c : college_table) {
        names.insert(c.name);
        EXPECT_GE(c.index_value, 171) << c.name;
        EXPECT_LE(c.index_value, 232) << c.name;
        EXPECT_TRUE(std::all_of(c.name.begin(), c.name.end(), [](char ch) {
            return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == ' ' || ch == '&' || ch == '(' ||
                   ch == ')' || ch == '-' || ch == '.';
        })) << c.name;
        shortest = std::min(shortest, c.name.size());
        longest = std::max(longest, c.name.size());
        // A bool adds as 0 or 1, so each count grows only on rows with exactly that value.
        count_191 += c.index_value == 191;
        count_194 += c.index_value == 194;
    }
    // A set keeps one copy of each name, so 153 here means no two colleges share a name.
    EXPECT_EQ(names.size(), 153U);
    EXPECT_EQ(shortest, 3U);
    EXPECT_EQ(longest, 28U);
    EXPECT_EQ(count_191, 9);
    EXPECT_EQ(count_194, 9);
}

}  // namespace
}  // namespace kestrane
