#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrane {

// The profile exactly as the main window's boxes hold it: nothing trimmed.
struct student_profile {
    std::string Text1;   // class rank
    std::string Text2;   // class size
    std::string Text21;  // GPA
    std::string Text4;   // SAT math
    std::string Text5;   // SAT verbal
    std::string Text6;   // SAT II scores
    std::string Text7;
    std::string Text8;
    std::string Text12;  // extracurricular rank
    int Check2 = 0;      // two or more AP scores of 5; 1 is checked
    int Check1 = 0;      // neither parent went to college; 1 is checked
};

namespace effect {

// The boxes of the main window that a press writes.
enum class text_control { Text3, Text9, Text12, Text13 };

// The menu items that a press makes available.
enum class menu_item { print_all_menu, print_primary_menu };

// The object name of the target in the main window. Every enumerator is named
// in the switch, so the compiler warns about a new one left without a name.
constexpr std::string_view name_of(text_control control) {
    switch (control) {
        case text_control::Text3:
            return "Text3";
        case text_control::Text9:
            return "Text9";
        case text_control::Text12:
            return "Text12";
        case text_control::Text13:
            return "Text13";
    }
    return {};
}

constexpr std::string_view name_of(menu_item item) {
    switch (item) {
        case menu_item::print_all_menu:
            return "print_all_menu";
        case menu_item::print_primary_menu:
            return "print_primary_menu";
    }
    return {};
}

// A modal box; the next effect waits until it is closed.
struct message {
    std::string prompt;
    std::string title;
    int style = 0;
    friend bool operator==(const message&, const message&) = default;
};

struct set_text {
    text_control control;
    std::string text;
    friend bool operator==(const set_text&, const set_text&) = default;
};

struct store_lists {
    std::string primary;
    std::string safety;
    std::string reach;
    friend bool operator==(const store_lists&, const store_lists&) = default;
};

// Put the selected category's list into the category box.
struct show_category {
    friend bool operator==(const show_category&, const show_category&) = default;
};

struct make_available {
    menu_item item;
    friend bool operator==(const make_available&, const make_available&) = default;
};

}  // namespace effect

using submit_effect =
    std::variant<effect::message, effect::set_text, effect::store_lists, effect::show_category, effect::make_available>;

// One press of "Submit Form": the checks, the scores and the result lists, as
// the ordered effects the main window carries out. Reads no window.
std::vector<submit_effect> submit_form(const student_profile& profile);

}  // namespace kestrane
