#include "common/form.h"

#include <QCloseEvent>

#include "common/twips.h"

namespace kestrane {

namespace {
bool ending = false;
}

form::form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void form::begin_program_end() { ending = true; }

bool form::program_ending() { return ending; }

void form::center_on_screen(platform& os, float offset_twips) {
    const QSize outer = outer_size();
    const twips_point place =
        ::kestrane::center_on_screen(os.screen_size(), {to_twips(outer.width()), to_twips(outer.height())}, offset_twips);
    move(to_pixels(place.left), to_pixels(place.top));
}

QSize form::outer_size() const { return frameGeometry().size(); }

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
