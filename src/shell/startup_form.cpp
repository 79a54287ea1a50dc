#include "shell/startup_form.h"

#include <QShowEvent>
#include <QStringList>

#include "common/fonts.h"
#include "common/labels.h"
#include "common/twips.h"
#include "common/window_manager.h"

namespace kestrane {

namespace {

// Places and sizes in twips.
constexpr chalk_label labels[] = {
    {"Label4", "Velquist Software's", 960, 600, 6735, 495, 15.75, false, Qt::AlignLeft},
    {"Label1", "Kestrane", 360, 975, 7335, 975, 26.25, false, Qt::AlignHCenter},
    {"Label5", "Version 1.6", 1080, 2280, 3375, 255, 9.75, true, Qt::AlignLeft},
    {"Label6", "Velquist Software", 1080, 2760, 3015, 255, 9.75, true, Qt::AlignLeft},
};

// Wider than this many pixels, "test font length" means large fonts.
constexpr float small_fonts_limit = 70.0F;

QString large_fonts_warning() {
    const QStringList lines = {
        "Kestrane requires small fonts (the default windows setting) to display properly.",
        "",
        "To change your fonts:",
        "1.  Right click anywhere on your Desktop",
        "2.  Select Properties",
        "3.  Click on Settings",
        "4.  click on the advanced button",
        "5. Select small fonts",
        "",
        "Click on yes if you'd like to continue the game anyway",
        "Click on no if you'd like to exit the game and adjust your screen settings",
    };
    return lines.join(QChar('\r'));
}

}  // namespace

startup_form::startup_form(program& app, int interval_ms)
    : form(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), app_(app) {
    setObjectName("startup_form");
    set_taskbar_entry(false);
    setFixedSize(twips_to_size(8040, 4260));
    set_picture(QPixmap(":/kestrane/splash_bitmap.bmp"));

    for (const chalk_label& definition : labels) {
        add_chalk_label(this, definition);
    }

    // Only its width is read: the caption in the default window font.
    font_test_label = new QLabel("test font length", this);
    font_test_label->setObjectName("font_test_label");
    font_test_label->setFont(default_window_font());
    font_test_label->move(twips_rect(360, 360, 0, 0).topLeft());
    font_test_label->adjustSize();
    font_test_label->hide();

    // The timer runs from the moment the window exists, Load handler included.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(interval_ms);
    connect(Timer1, &QTimer::timeout, this, &startup_form::Timer1_Timer);
    Timer1->start();
}

void startup_form::on_load() {
    loading_ = true;
    center_on_screen(app_.os, -200.0F);
    const float width = app_.os.text_width(font_test_label->text(), font_test_label->font());
    if (width > small_fonts_limit) {
        const int answer = app_.os.show_message_box(large_fonts_warning(), style_yes_no_exclamation,
                                                    "Please Change Screen Resolution");
        if (answer != answer_yes) {
            app_.end_program();
            return;
        }
    }
    loading_ = false;
}

void startup_form::Timer1_Timer() {
    if (loading_) {
        return;
    }
    tick_count += 1;
    if (tick_count == 3) {
        leaving_ = true;
        Timer1->stop();
        app_.startup_form.Unload();
        app_.admission_form.Load();
        app_.admission_form.Show();
    }
}

void startup_form::on_unload(std::int16_t& cancel) {
    // The window offers no way to close it; a close request from the window
    // system before the third tick would leave the program with no window.
    if (!leaving_) {
        cancel = -1;
    }
}

void startup_form::showEvent(QShowEvent* event) {
    form::showEvent(event);
    if (!event->spontaneous()) {
        clear_window_name(*this);
    }
}

}  // namespace kestrane
