/*
 * A hand-written reference for tests: for a difference d, the percentage shown and the band list a
 * college joins. row_for finds the row holding d. all_schools_line and band_line format that row's
 * percentage with a college name, giving the exact lines the result lists should hold.
 */
#pragma once

// What each difference d = index value - adjusted index shows, written out
// as a table so tests can predict any college's line.
#include <climits>
#include <string>

namespace kestrane::testing {

// none marks rows that join no band list; such colleges still get a line in the all-schools list.
enum class expected_band { none, primary, safety, reach };

// A closed range of d, lowest to highest inclusive, with what it shows.
struct d_row {
    int lowest;
    int highest;
    int shown;
    expected_band band;
};

// Rows rise in d and meet with no gap or overlap, from INT_MIN up to INT_MAX, so each int falls in
// exactly one row. Safety runs from d = -8 to -2, primary from -1 to 1, and reach from 2 to 11.
inline constexpr d_row d_table[] = {
    {INT_MIN, -120, 100, expected_band::none}, {-119, -29, 99, expected_band::none},
    {-28, -24, 98, expected_band::none},       {-23, -21, 97, expected_band::none},
    {-20, -19, 96, expected_band::none},       {-18, -17, 95, expected_band::none},
    {-16, -16, 94, expected_band::none},       {-15, -15, 93, expected_band::none},
    {-14, -14, 92, expected_band::none},       {-13, -13, 91, expected_band::none},
    {-12, -12, 90, expected_band::none},       {-11, -11, 89, expected_band::none},
    {-10, -10, 87, expected_band::none},       {-9, -9, 85, expected_band::none},
    {-8, -8, 83, expected_band::safety},       {-7, -7, 81, expected_band::safety},
    {-6, -6, 78, expected_band::safety},       {-5, -5, 75, expected_band::safety},
    {-4, -4, 71, expected_band::safety},       {-3, -3, 67, expected_band::safety},
    {-2, -2, 62, expected_band::safety},       {-1, -1, 56, expected_band::primary},
    {0, 0, 50, expected_band::primary},        {1, 1, 43, expected_band::primary},
    {2, 2, 37, expected_band::reach},          {3, 3, 32, expected_band::reach},
    {4, 4, 28, expected_band::reach},          {5, 5, 25, expected_band::reach},
    {6, 6, 21, expected_band::reach},          {7, 7, 18, expected_band::reach},
    {8, 8, 16, expected_band::reach},          {9, 9, 14, expected_band::reach},
    {10, 10, 12, expected_band::reach},        {11, 11, 10, expected_band::reach},
    {12, 12, 9, expected_band::none},          {13, 13, 8, expected_band::none},
    {14, 14, 7, expected_band::none},          {15, 15, 6, expected_band::none},
    {16, 16, 5, expected_band::none},          {17, 18, 4, expected_band::none},
    {19, 20, 3, expected_band::none},          {21, 23, 2, expected_band::none},
    {24, 28, 1, expected_band::none},          {29, INT_MAX, 1, expected_band::none},
};

// Linear search; for example d = 18 falls in the row from 17 to 18 and shows 4.
inline const d_row& row_for(int d) {
    for (const d_row& row : d_table) {
        if (d >= row.lowest && d <= row.highest) {
            return row;
        }
    }
    // The rows cover every int, so the loop always returns first; this only completes the
    // function.
    return d_table[0];
}

// The line a college gets in the all-schools list: two blanks lead the lines
// with d of 12 or more (probability below one tenth).
inline std::string all_schools_line(int d, const std::string& name) {
    // For d = 12 this gives two blanks and 9%, while d = 11 gives one blank and 10%, so the
    // percentage column stays aligned.
    return std::string(d >= 12 ? "  " : " ") + std::to_string(row_for(d).shown) + "%  " + name + "\r\n";
}

// One leading blank whatever d is; every band row has d below 12, where the all-schools line also
// takes one blank.
inline std::string band_line(int d, const std::string& name) {
    return " " + std::to_string(row_for(d).shown) + "%  " + name + "\r\n";
}

}  // namespace kestrane::testing
