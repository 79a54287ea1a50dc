/*
 * Drives submit_form with whole student profiles and checks the list of effects it returns, in
 * order. A failed check yields its messages and then makes print_all_menu available; a value that
 * would overflow the 16-bit arithmetic yields one message and the same item. A pass yields seven
 * effects: Text3, Text9, the three band lists, print_primary_menu, the all-schools text in Text13,
 * show_category and print_all_menu. An empty extracurricular rank adds a Text12 of "5" and a
 * notice right after Text9. Expected list lines are rebuilt for each college with the d_table
 * helpers from the index values of the scores samples.
 */
#include "estimator/submit_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d_table.h"
#include "estimator/college_table.h"

namespace kestrane {
namespace {

using effect::make_available;
using effect::message;
using effect::set_text;
using effect::show_category;
using effect::store_lists;

// Each message is a prompt ending in a carriage return, a short title and style 0; whole messages
// are compared, so any change of wording must be made here too.
const message class_size_message{
    "You omitted your class size, please fill it in and then click on the submit button.\r",
    "You omitted your class size", 0};
const message gpa_message{
    "The maximum value for GPA is 4.33.  Please recompute your GPA using an unweighted average. "
    "Use the scale A = 4.0, B = 3.0, etc.\r",
    "Your GPA is over the maximum", 0};
const message math_message{"Your math SAT score must be between 200 and 800.  Please reenter\r",
                           "Your math SAT score is out of range", 0};
const message verbal_message{"Your verbal SAT score must be between 200 and 800.  Please reenter\r",
                             "Your verbal SAT score is out of range", 0};
// The notice announces the 5 that the press writes into Text12 just before it.
const message extracurricular_notice{
    "You omitted your extracurricular rank.  The program will assume an extracurricular rank of 5, which is "
    "average.\r",
    "You omitted your extracurricular rank", 0};

// Passes every check with no optional box filled: GPA 3.85 scores 73, which with no rank is also
// the Text3 value, and SAT 700 and 700 give an index of 213, the same as sample 3.
student_profile passing() {
    student_profile p;
    p.Text21 = "3.85";
    p.Text4 = "700";
    p.Text5 = "700";
    p.Text12 = "5";
    return p;
}

// A failed press yields only its messages in order, then print_all_menu; nothing is set and
// print_primary_menu stays unavailable.
std::vector<submit_effect> failed_with(std::vector<message> messages) {
    std::vector<submit_effect> effects(messages.begin(), messages.end());
    effects.emplace_back(make_available{"print_all_menu"});
    return effects;
}

TEST(SubmitForm, FailedChecksGiveTheirMessagesInOrderAndNothingElse) {
    struct check_case {
        const char* name;
        student_profile profile;
        std::vector<message> messages;
    };
    // Starts from the passing profile, so each case fails only through what its change breaks.
    auto with = [](auto change) {
        student_profile p = passing();
        change(p);
        return p;
    };
    // A rank of one blank still counts as given and demands a size; a GPA even slightly above 4.33
    // fails; math fails below 200, above 800, when empty and at 199.99.
    const check_case cases[] = {
        {"rank without size", with([](auto& p) { p.Text1 = "12"; }), {class_size_message}},
        {"blank rank without size", with([](auto& p) { p.Text1 = " "; }), {class_size_message}},
        {"gpa 4.34", with([](auto& p) { p.Text21 = "4.34"; }), {gpa_message}},
        {"gpa 4.330001", with([](auto& p) { p.Text21 = "4.330001"; }), {gpa_message}},
        {"math 199", with([](auto& p) { p.Text4 = "199"; }), {math_message}},
        {"math 801", with([](auto& p) { p.Text4 = "801"; }), {math_message}},
        {"math empty", with([](auto& p) { p.Text4 = ""; }), {math_message}},
        {"math 199.99", with([](auto& p) { p.Text4 = "199.99"; }), {math_message}},
        {"verbal 801", with([](auto& p) { p.Text5 = "801"; }), {verbal_message}},
        {"verbal empty", with([](auto& p) { p.Text5 = ""; }), {verbal_message}},
        {"three at once",
         with([](auto& p) {
             // Rank without size, GPA 4.5 and an empty verbal score give three messages in check
             // order; the valid math score adds none.
             p.Text1 = "5";
             p.Text21 = "4.5";
             p.Text4 = "700";
             p.Text5 = "";
         }),
         {class_size_message, gpa_message, verbal_message}},
        {"all four",
         with([](auto& p) {
             p.Text1 = "5";
             p.Text21 = "9";
             p.Text4 = "abc";
             p.Text5 = "900";
             // Text12 is emptied as well, yet no notice appears: a failed press never fills in the
             // extracurricular rank.
             p.Text12 = "";
         }),
         {class_size_message, gpa_message, math_message, verbal_message}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(submit_form(c.profile), failed_with(c.messages)) << c.name;
    }
}

// GPA at 4.33, empty, zero or negative passes, as do SAT texts of 200, 800, with trailing words or
// with inner blanks; each combination must give the seven effects of a pass, Text3 first.
TEST(SubmitForm, ValuesAtTheLimitsPass) {
    auto profile = passing();
    for (const char* gpa : {"4.33", "", "0", "-2"}) {
        for (const char* sat : {"200", "800", "650 points", " 7 00"}) {
            profile.Text21 = gpa;
            profile.Text4 = sat;
            profile.Text5 = sat;
            const auto effects = submit_form(profile);
            ASSERT_EQ(effects.size(), 7U) << gpa << " " << sat;
            EXPECT_EQ(std::get<set_text>(effects[0]).control, "Text3");
        }
    }
    profile = passing();
    profile.Text1 = "";
    profile.Text2 = "400";  // a size without a rank is not read
    // Text3 is then 73, the GPA points, because a missing rank falls back to them.
    EXPECT_EQ(std::get<set_text>(submit_form(profile)[0]), (set_text{"Text3", "73"}));
}

// One scores sample as a form: the profile, the expected Text3 and Text9 texts, and the two
// indexes after bonuses used to predict the lists.
struct sample_profile {
    int number;
    student_profile profile;
    std::string text3;
    std::string text9;
    int academic_index;
    int gpa_academic_index;
};

std::vector<sample_profile> samples() {
    // Builds a profile in the scores samples' column order, with the extracurricular rank fixed at
    // "5", the AP flag as Check2 and the first-generation flag as Check1.
    auto make = [](std::string t1, std::string t2, std::string t21, std::string t4, std::string t5, std::string t6,
                   std::string t7, std::string t8, int check2,
                   int check1) { return student_profile{t1, t2, t21, t4, t5, t6, t7, t8, "5", check2, check1}; };
    return {
        {1, make("10", "400", "", "650", "600", "600", "650", "700", 0, 0), "70", "197", 197, 127},
        {2, make("10", "400", "3.9", "650", "600", "600", "650", "700", 1, 0), "70", "197", 199, 204},
        {3, make("", "", "3.85", "700", "700", "", "", "", 0, 0), "73", "213", 213, 213},
        {4, make("1", "100", "", "705", "700", "", "", "", 0, 0), "76", "216", 216, 140},
        {5, make("2", "80", "", "705", "700", "", "", "", 0, 0), "71", "212", 212, 140},
        {6, make("125", "125", "2.5", "500", "520", "550", "", "", 0, 1), "24", "93", 96, 125},
        {7, make("2552", "2917", "", "600", "600", "", "", "", 0, 0), "39", "159", 159, 120},
        {8, make("", "", "3.6999999", "600", "600", "", "", "", 0, 0), "70", "190", 190, 190},
        {9, make("", "", "3.69999999", "600", "600", "", "", "", 0, 0), "71", "191", 191, 191},
        {10, make("", "", "", "800", "800", "800", "800", "800", 1, 1), "0", "160", 165, 165},
        {11, make("0", "300", "1.4", "200", "200", "", "", "", 0, 0), "80", "120", 120, 75},
        {12, make("301", "300", "0", "200", "200", "", "", "", 0, 0), "20", "60", 60, 75},
        {13, make("50", "200", "4.33", "640", "660", "700", "", "", 0, 0), "57", "145", 145, 167},
        {14, make("", "", "", "700", "710", "0", "", "", 0, 0), "0", "70", 70, 70},
        {15, make("30", "300", "3.3", "620", "580", "", "700", "700", 0, 0), "63", "183", 183, 187},
    };
}

// The expected effects of a passing press, every list line predicted from the
// published d-table with the extracurricular rank at 5.
std::vector<submit_effect> expected_pass(const std::string& text3, const std::string& text9, int index, int gpa_index) {
    // One pass over the colleges in number order builds two kinds of text: the all-schools text
    // gets a line for every college, each band text only for colleges whose row falls in that
    // band.
    std::string all;
    store_lists bands;
    for (int number = 1; number <= college_count; ++number) {
        const college& c = college_number(number);
        // d is the college's value minus the student's index; only the college numbered
        // gpa_scored_college is compared with the GPA-based index, all others with the rank-based
        // one.
        const int d = c.index_value - (number == gpa_scored_college ? gpa_index : index);
        const std::string name{c.name};
        all += testing::all_schools_line(d, name);
        switch (testing::row_for(d).band) {
            case testing::expected_band::primary:
                bands.primary += testing::band_line(d, name);
                break;
            case testing::expected_band::safety:
                bands.safety += testing::band_line(d, name);
                break;
            case testing::expected_band::reach:
                bands.reach += testing::band_line(d, name);
                break;
            // A row in no band shows up only in the all-schools text.
            case testing::expected_band::none:
                break;
        }
    }
    // The order submit_form must emit: the indexes first, then the band lists with their print
    // item, then the all-schools text, the category display, and the all-schools print item last.
    return {set_text{"Text3", text3},
            set_text{"Text9", text9},
            bands,
            make_available{"print_primary_menu"},
            set_text{"Text13", all},
            show_category{},
            make_available{"print_all_menu"}};
}

TEST(SubmitForm, SampleProfilesGiveTheirResults) {
    for (const auto& s : samples()) {
        // Each profile is scored end to end, so a change to any score stage or to the d-table
        // shows here as well as in the scores test.
        EXPECT_EQ(submit_form(s.profile), expected_pass(s.text3, s.text9, s.academic_index, s.gpa_academic_index))
            << "sample " << s.number;
    }
}

// Compares a press with Text12 empty against the same press with 5 typed: the empty one has
// exactly two more effects, at positions 2 and 3, after Text9 and before the lists.
TEST(SubmitForm, EmptyExtracurricularRankIsFilledInBeforeTheNotice) {
    auto profile = passing();
    const auto typed_five = submit_form(profile);
    profile.Text12 = "";
    const auto effects = submit_form(profile);
    ASSERT_EQ(effects.size(), typed_five.size() + 2);
    EXPECT_EQ(effects[2], submit_effect(set_text{"Text12", "5"}));
    EXPECT_EQ(effects[3], submit_effect(extracurricular_notice));
    // Everything else equals the press with 5 typed in.
    std::vector<submit_effect> rest(effects.begin(), effects.begin() + 2);
    rest.insert(rest.end(), effects.begin() + 4, effects.end());
    EXPECT_EQ(rest, typed_five);
}

TEST(SubmitForm, ExtracurricularRankIsUsedAsTyped) {
    // Sample 3's index is 213; Duke's value is 214.
    const auto duke_line = [](const std::string& extracurricular) {
        auto profile = passing();
        profile.Text12 = extracurricular;
        const auto effects = submit_form(profile);
        // Any typed text, even one blank, suppresses the notice and is read as typed.
        EXPECT_EQ(effects.size(), 7U) << "no notice for \"" << extracurricular << '"';
        const auto& all = std::get<set_text>(effects[4]).text;
        const auto at = all.find("%  Duke University");
        return all.substr(all.rfind('\n', at) + 1, at - all.rfind('\n', at) - 1);
    };
    // The values below fit 213 + 1.5 * (rank - 5), rounded half to even, with d the college value
    // minus that result.
    EXPECT_EQ(duke_line("5"), " 43");    // C = 213, d = 1
    EXPECT_EQ(duke_line(" "), " 16");    // reads 0: 205.5 rounds to 206, d = 8
    EXPECT_EQ(duke_line("12"), " 87");   // 223.5 rounds to 224, d = -10
    EXPECT_EQ(duke_line("-1"), " 12");   // 204, d = 10
    EXPECT_EQ(duke_line("6"), " 50");    // 214.5 rounds to 214, d = 0
    EXPECT_EQ(duke_line("7.5"), " 67");  // 216.75 rounds to 217, d = -3
}

// With both checks set, Text9 still shows the index without bonuses, while the lists are built
// from the raised index.
TEST(SubmitForm, HiddenIndexShowsNoBonuses) {
    auto profile = passing();
    profile.Check2 = 1;
    profile.Check1 = 1;
    const auto effects = submit_form(profile);
    EXPECT_EQ(std::get<set_text>(effects[1]).text, "213");
    // The lists use 218: Duke (214) is then d = -4, Safety at 71.
    EXPECT_NE(std::get<store_lists>(effects[2]).safety.find(" 71%  Duke University\r\n"), std::string::npos);
    // Any check value other than 1 counts as clear.
    profile.Check2 = 2;
    profile.Check1 = -1;
    // Check values of 2 and -1 must give exactly the press with both checks clear.
    EXPECT_EQ(submit_form(profile), submit_form(passing()));
}

// A value that cannot be carried through the 16-bit arithmetic is refused with a single message
// followed by print_all_menu.
TEST(SubmitForm, ProfilesFarOutOfRangeAreRefusedWithOneMessage) {
    struct refusal_case {
        const char* name;
        student_profile profile;
        const char* title;
    };
    auto with = [](auto change) {
        student_profile p = passing();
        p.Text12 = "";  // a refusal never fills in the extracurricular rank
        change(p);
        return p;
    };
    // A 1 followed by 400 zeros lies beyond the double range; the case names call it infinite.
    const std::string huge = "1" + std::string(400, '0');
    const refusal_case cases[] = {
        {"rank 16384", with([](auto& p) {
             // Rank 16383 is accepted (2 * 16383 - 1 = 32765 in the rank fraction), but 16384
             // doubles to 32768 and -16384 gives -32769, both outside 16 bits; 16383.5 is refused
             // with them.
             p.Text1 = "16384";
             p.Text2 = "100";
         }),
         "Your class rank is out of range"},
        {"rank -16384", with([](auto& p) {
             p.Text1 = "-16384";
             p.Text2 = "100";
         }),
         "Your class rank is out of range"},
        {"rank 16383.5", with([](auto& p) {
             p.Text1 = "16383.5";
             p.Text2 = "100";
         }),
         "Your class rank is out of range"},
        {"rank 40000", with([](auto& p) {
             p.Text1 = "40000";
             p.Text2 = "100";
         }),
         "Your class rank is out of range"},
        {"rank infinite", with([&](auto& p) {
             p.Text1 = huge;
             p.Text2 = "100";
         }),
         "Your class rank is out of range"},
        {"size 16384", with([](auto& p) {
             // Sizes from -16384 to 16383 are accepted; 16384 and -16385 double past 16 bits.
             p.Text1 = "1";
             p.Text2 = "16384";
         }),
         "Your class size is out of range"},
        {"size -16385", with([](auto& p) {
             p.Text1 = "1";
             p.Text2 = "-16385";
         }),
         "Your class size is out of range"},
        {"size 0", with([](auto& p) {
             // A size of 0, 0.5 or only blanks gets its own message instead of a range message.
             p.Text1 = "1";
             p.Text2 = "0";
         }),
         "Your class size is zero"},
        {"size 0.5", with([](auto& p) {
             p.Text1 = "1";
             p.Text2 = "0.5";
         }),
         "Your class size is zero"},
        {"size of blanks", with([](auto& p) {
             p.Text1 = "1";
             p.Text2 = "  ";
         }),
         "Your class size is zero"},
        {"gpa far below zero", with([&](auto& p) { p.Text21 = "-" + huge; }), "Your GPA is out of range"},
        {"gpa below single", with([](auto& p) { p.Text21 = "-" + std::string("4") + std::string(38, '0'); }),
         "Your GPA is out of range"},
        {"sat2 huge", with([](auto& p) { p.Text6 = "99999999"; }), "Your SATII scores are out of range"},
        {"sat2 far negative", with([](auto& p) {
             // Text6 is "0" so the SAT II boxes count, which lets the far negative second box be
             // read.
             p.Text7 = "-99999999";
             p.Text6 = "0";
         }),
         "Your SATII scores are out of range"},
        {"sat2 infinite", with([&](auto& p) { p.Text6 = huge; }), "Your SATII scores are out of range"},
        {"sat2 bonus overflow", with([](auto& p) {
             p.Text6 = "982478";
             p.Text4 = "200";
             p.Text5 = "200";
             p.Text21 = "";
             p.Check2 = 1;
         }),
         "Your SATII scores are out of range"},
        {"extracurricular huge", with([](auto& p) { p.Text12 = "99999"; }),
         "Your extracurricular rank is out of range"},
        {"extracurricular far negative", with([](auto& p) { p.Text12 = "-30000"; }),
         "Your extracurricular rank is out of range"},
        {"extracurricular past A - C", with([](auto& p) { p.Text12 = "-21882"; }),
         "Your extracurricular rank is out of range"},
        {"extracurricular infinite", with([&](auto& p) { p.Text12 = huge; }),
         "Your extracurricular rank is out of range"},
    };
    for (const auto& c : cases) {
        const auto effects = submit_form(c.profile);
        // Every refusal is exactly two effects: one message with style 0 and a prompt ending in
        // CR, then print_all_menu.
        ASSERT_EQ(effects.size(), 2U) << c.name;
        const auto* box = std::get_if<message>(&effects[0]);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->title, c.title) << c.name;
        EXPECT_EQ(box->style, 0) << c.name;
        EXPECT_EQ(box->prompt.back(), '\r') << c.name;
        EXPECT_EQ(effects[1], submit_effect(make_available{"print_all_menu"})) << c.name;
    }
}

TEST(SubmitForm, ExtremeButRepresentableProfilesStillPass) {
    auto profile = passing();
    // Rank 16383 of size -16384 is accepted and scores 80 because its fraction is negative.
    profile.Text1 = "16383";
    profile.Text2 = "-16384";
    profile.Text6 = "";
    profile.Text7 = "99999999";  // ignored: the first SAT II box is empty
    profile.Text12 = "-21000";   // C = 220 - 31507.5 -> -31288, far below every college
    const auto effects = submit_form(profile);
    ASSERT_EQ(effects.size(), 7U);
    EXPECT_EQ(std::get<set_text>(effects[0]).text, "80");
    const auto& all = std::get<set_text>(effects[4]).text;
    // Even the lowest college value lies far above this index, so the first all-schools line shows
    // 1%.
    EXPECT_EQ(all.substr(0, all.find('\n') + 1), "  1%  American University\r\n");
}

}  // namespace
}  // namespace kestrane
