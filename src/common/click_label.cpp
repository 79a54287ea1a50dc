/*
 * Turns a left press and release inside the label into one clicked signal: the label hands both
 * mouse events to its tracker, which remembers the press and judges the release.
 */
#include "common/click_label.h"

#include <QMouseEvent>

namespace kestrane {

void click_tracker::press(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

bool click_tracker::release(const QWidget& widget, QMouseEvent* event) {
    // A release outside the widget's rectangle, or not following a left press, is no click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && widget.rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    return click;
}

click_label::click_label(QWidget* parent) : QLabel(parent) {}

void click_label::mousePressEvent(QMouseEvent* event) { clicks_.press(event); }

void click_label::mouseReleaseEvent(QMouseEvent* event) {
    if (clicks_.release(*this, event)) {
        emit clicked();
    }
}

}  // namespace kestrane
