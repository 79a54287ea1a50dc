#pragma once

// What the guidance windows' tests share, on top of the window fixture.
#include <QApplication>
#include <QWidget>
#include <cmath>

#include "common/platform.h"
#include "common/program.h"
#include "common/twips.h"
#include "guidance/about_form.h"
#include "guidance/help_forms.h"
#include "window_fixture.h"

namespace kestrane::testing {

// Registers the three help windows and the about window.
inline void install_guidance_windows(program& app) {
    app.class_rank_help_form.set_factory([&app] { return new class_rank_help_form(app); });
    app.SAT_help_form.set_factory([&app] { return new SAT_help_form(app); });
    app.extracurricular_rank_help_form.set_factory([&app] { return new extracurricular_rank_help_form(app); });
    app.about_form.set_factory([&app] { return new about_form(app); });
}

// The program's windows that are loaded, shown or hidden; menus, which are
// top-level widgets too, are left out.
inline int loaded_windows() {
    delete_closed_windows();
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        windows += qobject_cast<form*>(widget) != nullptr ? 1 : 0;
    }
    return windows;
}

// A window edge in pixels against its place in twips: the pixel may be off by
// half a pixel.
inline bool at_twips(int pixels, float twips) { return std::abs(to_twips(pixels) - twips) <= twips_per_pixel() / 2.0F; }

}  // namespace kestrane::testing
