#pragma once

// What the shell's window tests share: a stand-in main window that reports
// its Load and Unload events, and a check that no window outlives its test.
#include <QApplication>
#include <QImage>
#include <QtTest/QTest>
#include <cstdint>
#include <functional>

#include "common/form.h"

namespace kestrane::testing {

// Stands in for the main window where a test is about the windows around it.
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

// Windows unloaded during the test are deleted once control is back in the
// event loop; delete them now, then nothing may be left.
inline void expect_no_windows_left() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList left = QApplication::topLevelWidgets();
    for (const QWidget* widget : left) {
        qWarning("window left over: %s", qPrintable(widget->objectName()));
    }
    QVERIFY(left.isEmpty());
}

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

}  // namespace kestrane::testing
