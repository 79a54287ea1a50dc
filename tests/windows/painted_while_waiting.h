#pragma once

// Whether the window thread stays free while the program waits: a shown
// window is repainted at every tick of a timer, and each tick notes whether
// the wait cursor shows.
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>

namespace kestrane::testing {

class painted_while_waiting {
public:
    // Only ticks at which waiting() holds count, when it is given.
    explicit painted_while_waiting(std::function<bool()> waiting = {}) : waiting_(std::move(waiting)) {
        window_.resize(200, 100);
        QObject::connect(&timer_, &QTimer::timeout, &window_, [this] {
            if (waiting_ && !waiting_()) {
                return;
            }
            ++ticks;
            const QCursor* cursor = QApplication::overrideCursor();
            ticks_with_wait_cursor += cursor != nullptr && cursor->shape() == Qt::WaitCursor ? 1 : 0;
            const int before = window_.paints;
            window_.repaint();
            repainted += window_.paints - before;
        });
    }

    // Shows the window; true once it is on the screen.
    bool show() {
        window_.show();
        return QTest::qWaitForWindowExposed(&window_);
    }

    void start(int milliseconds) { timer_.start(milliseconds); }
    void stop() { timer_.stop(); }

    int ticks = 0;
    int ticks_with_wait_cursor = 0;
    int repainted = 0;  // ticks at which the window was painted

private:
    class counting_window : public QWidget {
    public:
        int paints = 0;

    protected:
        void paintEvent(QPaintEvent*) override { ++paints; }
    };

    std::function<bool()> waiting_;
    counting_window window_;
    QTimer timer_;
};

}  // namespace kestrane::testing
