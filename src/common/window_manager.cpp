#include "common/window_manager.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/form.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kestrane {

namespace {

#if QT_CONFIG(xcb)
xcb_intern_atom_cookie_t ask_atom(xcb_connection_t* connection, const char* name) {
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atom_of(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Adds _NET_WM_STATE_SKIP_TASKBAR to the window's state while it is unmapped.
// Qt writes the rest of the state just before mapping the window and keeps
// the atoms it finds there, so the hint survives; the window manager drops
// the whole state when the window is hidden, so this is done on every show.
void add_skip_taskbar_state(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_intern_atom_cookie_t state_cookie = ask_atom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t skip_cookie = ask_atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = atom_of(connection, state_cookie);
    const xcb_atom_t skip_taskbar = atom_of(connection, skip_cookie);
    if (state == XCB_ATOM_NONE || skip_taskbar == XCB_ATOM_NONE) {
        return;
    }
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool present = false;
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            present = present || atoms[i] == skip_taskbar;
        }
    }
    std::free(reply);
    if (!present) {
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &skip_taskbar);
    }
}

// The connection to the X server, or nullptr where there is none: the
// offscreen platform answers for X11 too, without a connection.
xcb_connection_t* x11_connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}
#endif

void leave_out_of_taskbar(QWidget& window) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11_connection();
    if (connection != nullptr && window.windowHandle() != nullptr) {
        add_skip_taskbar_state(connection, static_cast<xcb_window_t>(window.windowHandle()->winId()));
    }
#else
    (void)window;
#endif
}

}  // namespace

void window_manager::handle(form& window, unframed_placement& placement, const QEvent& event) {
    switch (event.type()) {
        case QEvent::Show:
            if (!event.spontaneous()) {
                if (!window.taskbar_entry()) {
                    leave_out_of_taskbar(window);
                }
                move_to_front(window);
            }
            break;
        case QEvent::Move:
            // A reparenting window manager moves the client into its frame;
            // from then on the frame geometry holds the real outer size. A
            // window moved elsewhere in the meantime stays where it was put.
            // At a fractional scale the place comes back from the window
            // system rounded, a pixel off the one set.
            if (placement.place_again && window.isVisible() && window.frameGeometry() != window.geometry()) {
                const std::function<void()> place_again = std::exchange(placement.place_again, nullptr);
                const QPoint moved = window.pos() - placement.placed_at;
                if (std::abs(moved.x()) <= 1 && std::abs(moved.y()) <= 1) {
                    place_again();
                }
            }
            break;
        case QEvent::WindowActivate:
            move_to_front(window);
            break;
        case QEvent::Hide:
            if (!event.spontaneous()) {
                placement.place_again = nullptr;
                // Some window systems have taken the activation away already.
                const bool was_active =
                    window.isActiveWindow() || (QApplication::activeWindow() == nullptr &&
                                                !activation_order_.isEmpty() && activation_order_.front() == &window);
                if (was_active) {
                    hand_on_activation(window);
                }
            }
            break;
        default:
            break;
    }
}

void window_manager::move_to_front(form& window) {
    activation_order_.removeIf(
        [&window](const QPointer<form>& entry) { return entry.isNull() || entry.data() == &window; });
    activation_order_.prepend(&window);
}

// Window managers hand the focus on to the window below one that goes away,
// but some (openbox) pass over windows that have no taskbar entry, which
// would leave the main window without the keyboard after a help window
// closes. The window shown or activated last before this one takes it.
void window_manager::hand_on_activation(const form& leaving) {
    for (const QPointer<form>& window : std::as_const(activation_order_)) {
        if (!window.isNull() && window.data() != &leaving && window->isVisible() && !window->isMinimized()) {
            window->activateWindow();
            return;
        }
    }
}

int title_bar_width(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A button is about as wide as the title bar is high.
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(title) + 6 * button;
}

QPointer<QWidget> keyboard_return::before_box() const {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? QPointer<QWidget>(active) : given_back_to_;
}

void keyboard_return::after_box(const QPointer<QWidget>& window) {
    given_back_to_ = window;
    if (!window.isNull() && window->isVisible()) {
        window->activateWindow();
    }
}

void clear_window_name(QWidget& window) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11_connection();
    if (connection == nullptr) {
        return;
    }
    const xcb_intern_atom_cookie_t name_cookie = ask_atom(connection, "_NET_WM_NAME");
    const xcb_intern_atom_cookie_t utf8_cookie = ask_atom(connection, "UTF8_STRING");
    const xcb_atom_t net_wm_name = atom_of(connection, name_cookie);
    const xcb_atom_t utf8_string = atom_of(connection, utf8_cookie);
    if (net_wm_name != XCB_ATOM_NONE && utf8_string != XCB_ATOM_NONE) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), net_wm_name,
                            utf8_string, 8, 0, nullptr);
    }
#else
    (void)window;
#endif
}

}  // namespace kestrane
