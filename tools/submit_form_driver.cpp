// Runs one press of "Submit Form" per JSON line on standard input and writes
// the press's effects, in order, as one JSON array per line.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "estimator/submit_form.h"

namespace {

using json = nlohmann::ordered_json;

// Returns the value only when the key is present and holds a JSON string; a missing key or any
// other type, such as a number, gives an empty string instead of stopping the line.
std::string text_field(const json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

// Likewise gives 0 unless the key holds an integer, so 1.0 or "1" also give 0.
int check_field(const json& line, const char* key) {
    const auto found = line.find(key);
    return found != line.end() && found->is_number_integer() ? found->get<int>() : 0;
}

// Fields absent from the line keep the empty or zero defaults from the helpers above, and any
// other keys in the line are ignored.
kestrane::student_profile read_profile(const json& line) {
    kestrane::student_profile profile;
    profile.Text1 = text_field(line, "Text1");
    profile.Text2 = text_field(line, "Text2");
    profile.Text21 = text_field(line, "Text21");
    profile.Text4 = text_field(line, "Text4");
    profile.Text5 = text_field(line, "Text5");
    profile.Text6 = text_field(line, "Text6");
    profile.Text7 = text_field(line, "Text7");
    profile.Text8 = text_field(line, "Text8");
    profile.Text12 = text_field(line, "Text12");
    profile.Check2 = check_field(line, "Check2");
    profile.Check1 = check_field(line, "Check1");
    return profile;
}

// ordered_json keeps each object's keys in the order written here, so output lines are stable;
// std::visit needs an overload for every effect alternative.
struct effect_to_json {
    json operator()(const kestrane::effect::message& m) const {
        return {{"effect", "message"}, {"prompt", m.prompt}, {"title", m.title}, {"style", m.style}};
    }
    json operator()(const kestrane::effect::set_text& s) const {
        return {{"effect", "set_text"}, {"control", name_of(s.control)}, {"text", s.text}};
    }
    json operator()(const kestrane::effect::store_lists& s) const {
        return {{"effect", "store_lists"}, {"primary", s.primary}, {"safety", s.safety}, {"reach", s.reach}};
    }
    json operator()(const kestrane::effect::show_category&) const { return {{"effect", "show_category"}}; }
    json operator()(const kestrane::effect::make_available& m) const {
        return {{"effect", "make_available"}, {"item", name_of(m.item)}};
    }
};

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        // Passing false makes parse return a discarded value rather than throw, so one bad line
        // does not end the run.
        json input = json::parse(line, nullptr, false);
        if (input.is_discarded() || !input.is_object()) {
            std::cerr << "submit_form_driver: not a JSON object: " << line << '\n';
            // Printing null keeps one output line per input line, so outputs still pair with
            // inputs by position.
            std::cout << "null\n";
            status = 1;
            continue;
        }
        json output = json::array();
        for (const auto& effect : kestrane::submit_form(read_profile(input))) {
            output.push_back(std::visit(effect_to_json{}, effect));
        }
        // The replace handler swaps invalid UTF-8 for U+FFFD instead of throwing; -1 keeps the
        // array on one line.
        std::cout << output.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    }
    return status;
}
