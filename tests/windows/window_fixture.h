#pragma once

// What the window tests share: a program made anew for every test function,
// the check that no window outlives its test, a stand-in window, a window's
// picture held against its bitmap, and the text of the main window's boxes.
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QtTest/QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>

#include "common/form.h"
#include "common/multi_line_box.h"
#include "common/program.h"
#include "fake_platform.h"

namespace kestrane::testing {

// Closed windows are deleted once control is back in the event loop.
inline void delete_closed_windows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Deletes the closed windows; then nothing may be left.
inline void expect_no_windows_left() {
    delete_closed_windows();
    const QWidgetList left = QApplication::topLevelWidgets();
    for (const QWidget* widget : left) {
        qWarning("window left over: %s", qPrintable(widget->objectName()));
    }
    QVERIFY(left.isEmpty());
}

// A program on a platform of its own: make_program() in init(), and
// destroy_program() in cleanup(), which checks that every window of the
// program went with it.
template <typename platform_type = fake_platform>
class program_fixture {
protected:
    void make_program() {
        os = std::make_unique<platform_type>();
        app = std::make_unique<program>(*os);
    }

    void destroy_program() {
        app.reset();
        os.reset();
        expect_no_windows_left();
    }

    std::unique_ptr<platform_type> os;
    std::unique_ptr<program> app;
};

// Stands in for a window where a test is about the windows around it; it
// reports its Load and Unload events.
class stand_in_window : public form {
public:
    std::function<void()> when_loaded;
    std::function<void(std::int16_t&)> when_unloaded;

protected:
    void on_load() override {
        if (when_loaded) {
            when_loaded();
        }
    }
    void on_unload(std::int16_t& cancel) override {
        if (when_unloaded) {
            when_unloaded(cancel);
        }
    }
};

// The number of pixels of a row of the window's picture that differ from the
// same row of the bitmap.
inline int differing_pixels(const QImage& shown, const QImage& bitmap, int row) {
    int differing = 0;
    for (int x = 0; x < bitmap.width(); ++x) {
        if (shown.pixel(x, row) != bitmap.pixel(x, row)) {
            ++differing;
        }
    }
    return differing;
}

// The number of pixels of the window's picture that differ from the bitmap,
// 1:1 from the top-left corner, or beyond the bitmap from the background
// colour; pixels inside the rectangles left out are not counted.
inline int differing_pixels(const QImage& shown, const QImage& bitmap, const QColor& background,
                            const QList<QRect>& left_out) {
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint spot(x, y);
            if (std::any_of(left_out.begin(), left_out.end(),
                            [spot](const QRect& place) { return place.contains(spot); })) {
                continue;
            }
            const QRgb expected = bitmap.rect().contains(spot) ? bitmap.pixel(spot) : background.rgb();
            differing += shown.pixel(spot) != expected ? 1 : 0;
        }
    }
    return differing;
}

// The boxes of the main window that the user can type into.
inline constexpr const char* editable_boxes[] = {"Text1", "Text2", "Text21", "Text4",  "Text5", "Text6",
                                                 "Text7", "Text8", "Text12", "Text13", "Text10"};

// Puts the text into a one-line or multi-line box, the caret at its end.
inline void set_box_text(QWidget* box, const QString& text) {
    if (auto* line_box = qobject_cast<QLineEdit*>(box)) {
        line_box->setText(text);
    } else if (auto* multi = qobject_cast<multi_line_box*>(box)) {
        multi->set_text(text);
        multi->moveCursor(QTextCursor::End);
    }
}

inline QString box_text(const QWidget* box) {
    if (const auto* line_box = qobject_cast<const QLineEdit*>(box)) {
        return line_box->text();
    }
    if (const auto* multi = qobject_cast<const multi_line_box*>(box)) {
        return multi->text();
    }
    return {};
}

}  // namespace kestrane::testing
