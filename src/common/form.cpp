#include "common/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QList>
#include <QPainter>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/program_icon.h"
#include "common/twips.h"

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace kestrane {

namespace {

bool ending = false;

// The windows in the order they were last shown or activated, latest first.
QList<QPointer<form>>& activation_order() {
    static QList<QPointer<form>> order;
    return order;
}

void move_to_front(form* window) {
    QList<QPointer<form>>& order = activation_order();
    order.removeIf([window](const QPointer<form>& entry) { return entry.isNull() || entry == window; });
    order.prepend(window);
}

#if QT_CONFIG(xcb)
xcb_atom_t intern_atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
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
    static const xcb_atom_t state = intern_atom(connection, "_NET_WM_STATE");
    static const xcb_atom_t skip_taskbar = intern_atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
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
#endif

}  // namespace

form::form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // The program's icon, also where no application icon is set (in tests).
    setWindowIcon(program_icon());
}

void form::begin_program_end() { ending = true; }

bool form::program_ending() { return ending; }

void form::center_on_screen(platform& os, float offset_twips) {
    place(os, offset_twips);
    // Before the window is first shown the window manager has not framed it
    // yet, so the outer size is only the client size. The placement is made
    // once more, by the same rule, as soon as the real frame is known.
    if (!isVisible()) {
        placed_by_ = &os;
        placed_offset_ = offset_twips;
        placed_at_ = pos();
    }
}

void form::place(platform& os, float offset_twips) {
    const QSize outer = outer_size();
    const twips_point place = ::kestrane::center_on_screen(
        os.screen_size(), {to_twips(outer.width()), to_twips(outer.height())}, offset_twips);
    move(to_pixels(place.left), to_pixels(place.top));
}

QSize form::outer_size() const { return frameGeometry().size(); }

void form::set_picture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void form::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!picture_.isNull()) {
        // One pixel of the picture to one device pixel: a picture that
        // carries the window's device pixel ratio is not scaled up.
        picture_.setDevicePixelRatio(devicePixelRatio());
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
}

bool form::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous()) {
                if (!taskbar_entry_) {
                    leave_out_of_taskbar();
                }
                move_to_front(this);
            }
            break;
        case QEvent::Move:
            // A reparenting window manager moves the client into its frame;
            // from then on the frame geometry holds the real outer size. A
            // window moved elsewhere in the meantime stays where it was put.
            if (placed_by_ != nullptr && isVisible() && frameGeometry() != geometry()) {
                platform& os = *std::exchange(placed_by_, nullptr);
                if (pos() == placed_at_) {
                    place(os, placed_offset_);
                }
            }
            break;
        case QEvent::WindowActivate:
            move_to_front(this);
            break;
        case QEvent::Hide:
            if (!event->spontaneous()) {
                placed_by_ = nullptr;
                // Some window systems have taken the activation away already.
                const bool was_active =
                    isActiveWindow() || (QApplication::activeWindow() == nullptr && !activation_order().isEmpty() &&
                                         activation_order().front() == this);
                if (was_active) {
                    hand_on_activation();
                }
            }
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void form::leave_out_of_taskbar() {
#if QT_CONFIG(xcb)
    // The offscreen platform answers for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr && windowHandle() != nullptr) {
        add_skip_taskbar_state(connection, static_cast<xcb_window_t>(windowHandle()->winId()));
    }
#endif
}

// Window managers hand the focus on to the window below one that goes away,
// but some (openbox) pass over windows that have no taskbar entry, which
// would leave the main window without the keyboard after a help window
// closes. The window shown or activated last before this one takes it.
void form::hand_on_activation() {
    if (ending) {
        return;
    }
    for (const QPointer<form>& window : activation_order()) {
        if (!window.isNull() && window != this && window->isVisible() && !window->isMinimized()) {
            window->activateWindow();
            return;
        }
    }
}

void form::closeEvent(QCloseEvent* event) {
    if (ending || unloaded_) {
        event->accept();
        return;
    }
    std::int16_t cancel = 0;
    on_unload(cancel);
    if (ending) {
        // The handler ended the program; nothing more of this window runs.
        event->accept();
        return;
    }
    if (cancel != 0) {
        event->ignore();
        return;
    }
    event->accept();
    unloaded_ = true;
    if (slot_ != nullptr) {
        slot_->forget(this);
    }
    // A handler may unload its own window and go on, so it is deleted only
    // once control is back in the event loop.
    deleteLater();
}

form_slot::~form_slot() {
    if (!instance_.isNull()) {
        instance_->slot_ = nullptr;
        delete instance_.data();
    }
}

form* form_slot::Load() {
    if (instance_.isNull() && make_) {
        form* window = make_();
        window->slot_ = this;
        instance_ = window;
        window->on_load();
    }
    return instance_.data();
}

void form_slot::Show() {
    form* window = Load();
    if (window == nullptr || form::program_ending() || instance_.isNull()) {
        return;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void form_slot::Hide() {
    if (!instance_.isNull()) {
        instance_->hide();
    }
}

bool form_slot::Unload() {
    if (instance_.isNull()) {
        return true;
    }
    form* window = instance_.data();
    window->close();
    return instance_.isNull() || window->unloaded_;
}

void form_slot::forget(form* window) {
    if (instance_.data() == window) {
        instance_.clear();
    }
}

}  // namespace kestrane
