/*
 * Turns one press of the submit button into an ordered list of effects for the main window,
 * without touching any widget. submit_form first runs four separate entry checks and adds one
 * message for each that fails: size present when a rank is given, GPA at most 4.33, and math and
 * verbal SAT each within 200 to 800. Only when none fails does it call compute. compute reads the
 * profile and either returns one refusal, for values the 16-bit or float arithmetic cannot take,
 * or the scores and lists that submit_form turns into text, list and menu effects. Every press,
 * passing or not, ends by making the print-all menu item available.
 */
#include "submit_form.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "number_text.h"
#include "probability.h"
#include "scores.h"

namespace kestrane {

namespace {

// Both strings are taken by value and moved into the message, with style 0 for every box built
// here.
effect::message box(std::string text, std::string title) {
    // Every prompt of a press ends with a carriage return alone.
    return effect::message{std::move(text) + "\r", std::move(title), 0};
}

// What a press computes once all four checks pass and every value is in range.
struct press_results {
    // Points from class_rank_score, which is given the GPA points as well as rank and size;
    // written to Text3.
    std::int16_t class_rank_score;
    // The index built from the rank points before add_bonuses raises it; written to Text9.
    std::int16_t academic_index_before_bonuses;
    // True when the extracurricular box was empty, so 5 stood in; submit_form then writes 5 back
    // and adds a notice.
    bool extracurricular_filled_in;
    // Built from the raised index pair and the extracurricular value; moved into the effects, not
    // copied.
    result_lists lists;
};

// Profiles far outside any real class, GPA or test score would overflow the
// 16-bit and single-precision arithmetic; they are refused with one message.
using refusal = effect::message;

// The rank bound is symmetric, while the size range below reaches one lower, to -16384.
refusal rank_out_of_range() {
    return box("Your class rank must be a whole number between -16383 and 16383.  Please reenter",
               "Your class rank is out of range");
}

refusal size_out_of_range() {
    return box("Your class size must be a whole number between -16384 and 16383.  Please reenter",
               "Your class size is out of range");
}

// Tested only after the size range passes, and only when a rank is given, since a blank rank never
// reads the size.
refusal size_is_zero() {
    return box("Your class size cannot be 0 when you give a class rank.  Please reenter", "Your class size is zero");
}

// Reached only for a NaN or a magnitude beyond FLT_MAX; a large positive GPA is already stopped by
// submit_form's 4.33 check, so in practice this is a very negative value.
refusal gpa_out_of_range() {
    return box("Your GPA is too far below zero to be used.  Please enter an unweighted GPA between 0 and 4.33",
               "Your GPA is out of range");
}

// Shared by three failures in compute: a missing academic index, a failed add_bonuses, and failed
// result lists with an extracurricular value inside 1 to 9.
refusal sat2_out_of_range() {
    return box(
        "Your SATII scores are too far out of range to compute your chances.  "
        "Please enter SATII scores between 200 and 800",
        "Your SATII scores are out of range");
}

// Used only when the result lists fail and the extracurricular value lies outside 1 to 9.
refusal extracurricular_out_of_range() {
    return box(
        "Your extracurricular rank is too far out of range to compute your chances.  "
        "Please enter an extracurricular rank between 1 and 9",
        "Your extracurricular rank is out of range");
}

// Runs its steps in a fixed order and returns the first refusal met: rank and size, then GPA, then
// the two indexes, then the bonuses, then the result lists.
std::variant<press_results, refusal> compute(const student_profile& profile) {
    const bool rank_given = !profile.Text1.empty();
    std::int16_t rank = 0;
    std::int16_t size = 0;
    if (rank_given) {
        // An empty result from to_whole_number, or a value outside -16383 to 16383, refuses before
        // the size is looked at.
        const auto read_rank = to_whole_number(read_number(profile.Text1));
        if (!read_rank || *read_rank < -16383 || *read_rank > 16383) {
            return rank_out_of_range();
        }
        // submit_form has already stopped a blank size when a rank is given, so this box holds
        // text here.
        const auto read_size = to_whole_number(read_number(profile.Text2));
        if (!read_size || *read_size < -16384 || *read_size > 16383) {
            return size_out_of_range();
        }
        // Zero passes the range test above, so it needs its own refusal.
        if (*read_size == 0) {
            return size_is_zero();
        }
        rank = *read_rank;
        size = *read_size;
    }

    const bool gpa_given = !profile.Text21.empty();
    const double gpa = read_number(profile.Text21);
    // Written as a negation so that a NaN, for which every comparison is false, is refused along
    // with magnitudes past FLT_MAX; a blank GPA skips the test.
    if (gpa_given && !(std::fabs(gpa) <= FLT_MAX)) {
        return gpa_out_of_range();
    }
    // Computed even for a blank GPA; gpa_given is passed so gpa_score can tell that case apart.
    const std::int16_t gpa_points = gpa_score(gpa_given, gpa);
    // With no rank given, rank and size are both 0 here, and the GPA points go in as well.
    const std::int16_t rank_points = class_rank_score(rank_given, rank, size, gpa_points);

    sat_scores scores;
    scores.math = read_number(profile.Text4);
    scores.verbal = read_number(profile.Text5);
    scores.sat2_first = read_number(profile.Text6);
    scores.sat2_second = read_number(profile.Text7);
    scores.sat2_third = read_number(profile.Text8);
    // Only the first SAT II box decides whether SAT II scores count; the second and third are read
    // either way.
    scores.sat2_given = !profile.Text6.empty();
    const auto index = academic_index(scores, rank_points);
    // The same scores give two indexes, one on rank points and one on GPA points; if either is
    // missing, the SAT II message is shown.
    const auto gpa_index = academic_index(scores, gpa_points);
    if (!index || !gpa_index) {
        return sat2_out_of_range();
    }
    // Only the value 1 counts as checked, so any other value in Check2 or Check1 adds no bonus.
    const auto raised = add_bonuses({*index, *gpa_index}, profile.Check2 == 1, profile.Check1 == 1);
    if (!raised) {
        return sat2_out_of_range();
    }

    const bool filled_in = profile.Text12.empty();
    const double extracurricular = filled_in ? 5.0 : read_number(profile.Text12);
    // For example, a blank box gives 5.0, which lies inside 1 to 9, so a failure here is put down
    // to SAT II.
    auto lists = build_result_lists(*raised, extracurricular);
    if (!lists) {
        // Within the asked-for 1 to 9 the shift is a few points, so only
        // SAT II entries can have carried the index that far.
        const bool extracurricular_usual = extracurricular >= 1.0 && extracurricular <= 9.0;
        return extracurricular_usual ? sat2_out_of_range() : extracurricular_out_of_range();
    }
    // The GPA index and the raised pair are used only to build the lists; only the unbonused rank
    // index is returned for display.
    return press_results{rank_points, *index, filled_in, std::move(*lists)};
}

}  // namespace

// All four entry checks run, so one press can show up to four messages in order before anything is
// computed.
std::vector<submit_effect> submit_form(const student_profile& profile) {
    using effect::menu_item;
    using effect::text_control;
    std::vector<submit_effect> effects;
    effects.reserve(9);  // a passing press with the notice gives nine
    bool error = false;

    // Only a rank without a size is caught; a size without a rank passes.
    if (profile.Text2.empty() && !profile.Text1.empty()) {
        effects.emplace_back(box("You omitted your class size, please fill it in and then click on the submit button.",
                                 "You omitted your class size"));
        error = true;
    }
    // Only the upper bound is tested here; values far below zero or not a number are left to
    // compute.
    if (read_number(profile.Text21) > 4.33) {
        effects.emplace_back(
            box("The maximum value for GPA is 4.33.  Please recompute your GPA using an unweighted "
                "average. Use the scale A = 4.0, B = 3.0, etc.",
                "Your GPA is over the maximum"));
        error = true;
    }
    const double math = read_number(profile.Text4);
    // The bounds are inclusive: 200 and 800 pass, 199.5 and 800.5 fail.
    if (math < 200 || math > 800) {
        effects.emplace_back(box("Your math SAT score must be between 200 and 800.  Please reenter",
                                 "Your math SAT score is out of range"));
        error = true;
    }
    const double verbal = read_number(profile.Text5);
    if (verbal < 200 || verbal > 800) {
        effects.emplace_back(box("Your verbal SAT score must be between 200 and 800.  Please reenter",
                                 "Your verbal SAT score is out of range"));
        error = true;
    }

    // compute runs only when no entry message was added, so a refusal from it is the one message
    // of the press.
    if (!error) {
        auto outcome = compute(profile);
        if (auto* refused = std::get_if<refusal>(&outcome)) {
            effects.emplace_back(std::move(*refused));
        } else {
            auto& results = std::get<press_results>(outcome);
            effects.emplace_back(effect::set_text{text_control::Text3, decimal_text(results.class_rank_score)});
            effects.emplace_back(
                effect::set_text{text_control::Text9, decimal_text(results.academic_index_before_bonuses)});
            if (results.extracurricular_filled_in) {
                // The 5 is written back before the notice, so the box already shows the value used
                // when the modal box appears.
                effects.emplace_back(effect::set_text{text_control::Text12, "5"});
                effects.emplace_back(
                    box("You omitted your extracurricular rank.  The program will assume an "
                        "extracurricular rank of 5, which is average.",
                        "You omitted your extracurricular rank"));
            }
            // The three category lists are stored before show_category, which fills the category
            // box from the stored lists; reversing the two would show stale lists.
            effects.emplace_back(effect::store_lists{std::move(results.lists.primary), std::move(results.lists.safety),
                                                     std::move(results.lists.reach)});
            effects.emplace_back(effect::make_available{menu_item::print_primary_menu});
            effects.emplace_back(effect::set_text{text_control::Text13, std::move(results.lists.all_schools)});
            effects.emplace_back(effect::show_category{});
        }
    }
    // Added on every path and last, so it follows any modal message.
    effects.emplace_back(effect::make_available{menu_item::print_all_menu});
    return effects;
}

}  // namespace kestrane
