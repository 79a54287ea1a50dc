#pragma once

// A program on the fake platform with the guidance windows registered, and
// the check that a test leaves no window behind.
#include <QApplication>
#include <QWidget>
#include <QtTest/QTest>
#include <cmath>
#include <memory>

#include "common/program.h"
#include "fake_platform.h"
#include "guidance/about_form.h"
#include "guidance/help_forms.h"

namespace kestrane::testing {

struct guidance_program {
    fake_platform os;
    program app{os};

    guidance_program() {
        app.class_rank_help_form.set_factory([this] { return new class_rank_help_form(app); });
        app.SAT_help_form.set_factory([this] { return new SAT_help_form(app); });
        app.extracurricular_rank_help_form.set_factory([this] { return new extracurricular_rank_help_form(app); });
        app.about_form.set_factory([this] { return new about_form(app); });
    }
};

// Closed windows are deleted once control is back in the event loop.
inline void delete_closed_windows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

inline int open_top_level_windows() {
    delete_closed_windows();
    return static_cast<int>(QApplication::topLevelWidgets().size());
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

// A window edge in pixels against its place in twips: one pixel is 15 twips,
// so the pixel may be off by half a pixel.
inline bool at_twips(int pixels, float twips) {
    return std::abs(static_cast<float>(pixels * twips_per_pixel) - twips) <= twips_per_pixel / 2.0F;
}

}  // namespace kestrane::testing
