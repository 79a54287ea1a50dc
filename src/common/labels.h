#pragma once

#include <QLabel>
#include <QWidget>

namespace kestrane {

// A caption written on a chalkboard picture: white Comic Sans MS on the
// window's background, at the top of its place.
struct chalk_label {
    const char* name;
    const char* caption;
    // Place and size in twips; a label without a width is sized to its caption.
    int left;
    int top;
    int width;
    int height;
    double points;
    bool bold;
    Qt::Alignment alignment;  // across
};

// Puts a label, its caption and font set, at its place in pixels. A label as
// high as one line of its font shows its caption on that line, and grows to
// hold it where the caption overflows it, were it by a fraction of a pixel;
// a label high enough for more lines wraps its caption within its place.
void place_label(QLabel* label, const QRect& place);

// Sets up a label the window has made, for labels that handle clicks.
void set_up_chalk_label(QLabel* label, const chalk_label& definition);

// Makes the label on the window; clicks on it go to the window behind it.
QLabel* add_chalk_label(QWidget* window, const chalk_label& definition);

}  // namespace kestrane
