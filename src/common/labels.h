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
    bool word_wrap;
};

// Sets up a label the window has made, for labels that handle clicks.
void set_up_chalk_label(QLabel* label, const chalk_label& definition);

// Makes the label on the window; clicks on it go to the window behind it.
QLabel* add_chalk_label(QWidget* window, const chalk_label& definition);

}  // namespace kestrane
