#pragma once

#include "common/form.h"
#include "common/platform.h"

namespace kestrane {

// The running program: the platform it talks to and the one instance of each
// window class. Windows reach each other only through here, so a test can
// build a program on a fake platform with just the windows it needs.
struct program {
    explicit program(platform& os) : os(os) {}
    program(const program&) = delete;
    program& operator=(const program&) = delete;

    platform& os;

    form_slot startup_form;
    form_slot admission_form;
    form_slot Good_bye_form;
    form_slot class_rank_help_form;
    form_slot SAT_help_form;
    form_slot extracurricular_rank_help_form;
    form_slot about_form;
};

}  // namespace kestrane
