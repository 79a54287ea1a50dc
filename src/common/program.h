#pragma once

#include "common/form.h"
#include "common/platform.h"
#include "common/window_manager.h"

namespace kestrane {

// The running program: the platform it talks to and the one instance of each
// window class. Windows reach each other only through here, so a test can
// build a program on a fake platform with just the windows it needs.
struct program {
    explicit program(platform& os) : os(os) {}
    program(const program&) = delete;
    program& operator=(const program&) = delete;

    // Ends the program at once; no window runs an Unload handler after this.
    void end_program() {
        ending = true;
        os.end_program();
    }

    platform& os;

    // Set by end_program: windows close without their Unload events, and Show
    // shows nothing.
    bool ending = false;
    // Declared before the windows, which use it until they are destroyed.
    kestrane::window_manager window_manager;

    form_slot startup_form{*this};
    form_slot admission_form{*this};
    form_slot Good_bye_form{*this};
    form_slot class_rank_help_form{*this};
    form_slot SAT_help_form{*this};
    form_slot extracurricular_rank_help_form{*this};
    form_slot about_form{*this};
};

}  // namespace kestrane
