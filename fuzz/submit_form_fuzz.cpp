// Feeds arbitrary bytes to one press of "Submit Form" and checks what every
// press must give, whatever the profile holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "estimator/submit_form.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "submit_form_fuzz: %s\n", what);
    std::abort();
}

// Eleven fields separated by NUL bytes: nine texts, then the two check values
// from the first byte of their field.
kestrane::student_profile split(std::string_view data) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (fields.size() < 11) {
        const auto end = data.find('\0', start);
        if (end == std::string_view::npos) {
            fields.emplace_back(data.substr(std::min(start, data.size())));
            break;
        }
        fields.emplace_back(data.substr(start, end - start));
        start = end + 1;
    }
    fields.resize(11);
    const auto check = [](const std::string& field) {
        // 0 and 1 most of the time, sometimes a value that counts as clear.
        return field.empty() ? 0 : static_cast<int>(static_cast<unsigned char>(field[0]) % 4) - 1;
    };
    return {fields[0], fields[1], fields[2], fields[3],        fields[4],        fields[5],
            fields[6], fields[7], fields[8], check(fields[9]), check(fields[10])};
}

std::size_t count_lines(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) {
        ++lines;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto profile = split(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto effects = kestrane::submit_form(profile);
    if (effects.empty()) {
        fail("a press gave no effects");
    }
    const auto* last = std::get_if<kestrane::effect::make_available>(&effects.back());
    if (last == nullptr || last->item != kestrane::effect::menu_item::print_all_menu) {
        fail("a press did not end by making print_all_menu available");
    }
    for (const auto& effect : effects) {
        const auto* set = std::get_if<kestrane::effect::set_text>(&effect);
        if (set != nullptr && set->control == kestrane::effect::text_control::Text13 && count_lines(set->text) != 153) {
            fail("the all-schools list does not hold 153 lines");
        }
    }
    return 0;
}
