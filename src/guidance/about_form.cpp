/*
 * Builds the frameless about window: four chalk labels placed in twips over a splash picture that
 * is set on load, when the window is also centred with an upward offset. A background click, as
 * judged by the click tracker, or a click on either of the first two labels unloads the window
 * through the program's about slot. The other two labels are not connected, so clicking them does
 * nothing.
 */
#include "guidance/about_form.h"

#include <QMouseEvent>

#include "common/labels.h"
#include "common/twips.h"

namespace kestrane {

namespace {

struct about_label {
    chalk_label label;
    bool closes_window;  // a click unloads the window; the others swallow clicks
};

// Places and sizes in twips.
constexpr about_label labels[] = {
    {{"Label4", "Velquist Software's", 1200, 600, 6735, 495, 15.75, false, Qt::AlignLeft}, true},
    {{"Label1", "Kestrane", 300, 1080, 7515, 975, 27.75, false, Qt::AlignHCenter}, true},
    {{"Label5", "Version 1.6", 1320, 2280, 3255, 255, 9.75, true, Qt::AlignLeft}, false},
    {{"Label6", "Velquist Software", 1320, 2760, 3015, 255, 9.75, true, Qt::AlignLeft}, false},
};

}  // namespace

about_form::about_form(program& app) : form(nullptr, Qt::Window | Qt::FramelessWindowHint), app_(app) {
    setWindowTitle(QStringLiteral(" About Kestrane"));
    set_taskbar_entry(false);
    // 8040 by 4260 twips, turned into pixels by twips_to_size.
    setFixedSize(twips_to_size(8040, 4260));

    for (const about_label& definition : labels) {
        auto* label = new click_label(this);
        set_up_chalk_label(label, definition.label);
        if (definition.closes_window) {
            // Only Label4 and Label1 meet this test, so only they close the window.
            connect(label, &click_label::clicked, this, &about_form::unload_on_click);
        }
    }
}

void about_form::on_load() {
    center_on_screen(app_.os, -200.0F);
    // A missing picture leaves the plain background.
    set_picture(QPixmap(QStringLiteral(":/kestrane/splash_bitmap.bmp")));
}

void about_form::mousePressEvent(QMouseEvent* event) { clicks_.press(event); }

void about_form::mouseReleaseEvent(QMouseEvent* event) {
    // The background closes only when the tracker reports the press and release as one click on
    // this window.
    if (clicks_.release(*this, event)) {
        unload_on_click();
    }
}

// Every closing click, from a label or the background, goes through the program's about_form slot.
void about_form::unload_on_click() { app_.about_form.Unload(); }

}  // namespace kestrane
