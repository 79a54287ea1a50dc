#include "common/form.h"

#include <QCloseEvent>
#include <QPainter>

#include "common/program.h"
#include "common/program_icon.h"
#include "common/twips.h"

namespace kestrane {

form::form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // The program's icon, also where no application icon is set (in tests).
    setWindowIcon(program_icon());
}

void form::center_on_screen(platform& os, float offset_twips) {
    place(os, offset_twips);
    // Before the window is first shown the window manager has not framed it
    // yet, so the outer size is only the client size.
    if (!isVisible()) {
        unframed_ = {[this, &os, offset_twips] { place(os, offset_twips); }, pos()};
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
    if (slot_ != nullptr && !program_ending()) {
        slot_->app_.window_manager.handle(*this, unframed_, *event);
    }
    return QWidget::event(event);
}

bool form::program_ending() const { return slot_ != nullptr && slot_->app_.ending; }

void form::closeEvent(QCloseEvent* event) {
    if (program_ending() || unloaded_) {
        event->accept();
        return;
    }
    std::int16_t cancel = 0;
    on_unload(cancel);
    if (program_ending()) {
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
    for (const QPointer<form>& window : std::as_const(unloaded_)) {
        if (!window.isNull()) {
            window->slot_ = nullptr;
        }
    }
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
    if (window == nullptr || app_.ending || instance_.isNull()) {
        return;
    }
    // Window managers give windows a minimise button whatever they ask for;
    // a window the user minimised comes back.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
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
    unloaded_.removeIf([](const QPointer<form>& entry) { return entry.isNull(); });
    unloaded_.append(window);
}

}  // namespace kestrane
