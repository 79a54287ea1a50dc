#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

class QEvent;

namespace kestrane {

class form;

// A placement made before the window manager framed the window: it took the
// client size for the outer size, so it is made once more, by the same rule,
// as soon as the frame is known.
struct unframed_placement {
    std::function<void()> place_again;
    QPoint placed_at;
};

// Makes up for what window managers do differently from what the windows
// expect: windows without a taskbar entry, who gets the keyboard when a
// window goes away, and windows placed before they have a frame.
class window_manager {
public:
    // Every window of the program passes each of its events here before it
    // handles them itself.
    void handle(form& window, unframed_placement& placement, const QEvent& event);

private:
    void move_to_front(form& window);
    void hand_on_activation(const form& leaving);

    // The windows in the order they were last shown or activated, latest first.
    QList<QPointer<form>> activation_order_;
};

// The width a window needs for the window manager to show its whole title:
// the title in the system's bold window font, and room for three buttons on
// either side, as window managers centre the title across the whole title
// bar. They draw titles in a font of their own that no program can ask for;
// the usual ones are no larger than this.
int title_bar_width(const QString& title);

// Qt gives a window without a title the program's name in _NET_WM_NAME (its
// WM_NAME stays empty); for a window with no caption at all, this empties the
// name. Call it while the window is still unmapped.
void clear_window_name(QWidget& window);

// Gives the keyboard back to the window that had it before a message box:
// a window manager may pass over a window without a taskbar entry when the
// box goes. Boxes shown one after another give it back to the window that
// had it before the first.
class keyboard_return {
public:
    // Where the keyboard is to go back to once a box that opens now closes.
    QPointer<QWidget> before_box() const;
    // Once the box has closed.
    void after_box(const QPointer<QWidget>& window);

private:
    // The last window given the keyboard back. A box that opens right after
    // another finds no window active, as that activation has not arrived.
    QPointer<QWidget> given_back_to_;
};

}  // namespace kestrane
