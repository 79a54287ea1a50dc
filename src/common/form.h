#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "common/platform.h"
#include "common/window_manager.h"

namespace kestrane {

class form_slot;
struct program;

// A window of the program: Load runs on_load before the window is first seen;
// every close request, from the program or the window system, runs on_unload
// with a cancel flag, and a window that is not cancelled is destroyed.
class form : public QWidget {
    Q_OBJECT

public:
    explicit form(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    // The first step of every Load handler: centred across the screen from
    // the window's outer size, then moved down by offset twips.
    void center_on_screen(platform& os, float offset_twips);

    // The window's outer size in pixels: the client area with whatever menu
    // bar, title bar and border surround it.
    QSize outer_size() const;

    // Whether the window has a taskbar entry (it has one unless told
    // otherwise). Set before the window is shown.
    void set_taskbar_entry(bool shown) { taskbar_entry_ = shown; }
    bool taskbar_entry() const { return taskbar_entry_; }

    // The background picture, drawn unscaled from the top-left corner over
    // the window's background colour. A null picture draws nothing.
    void set_picture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

protected:
    virtual void on_load() {}
    // Set cancel to -1 to keep the window.
    virtual void on_unload(std::int16_t& cancel) { (void)cancel; }

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Subclasses that handle events here must pass them on to this one.
    bool event(QEvent* event) override;

private:
    friend class form_slot;
    void place(platform& os, float offset_twips);
    // While the program ends, windows close without their Unload events.
    bool program_ending() const;

    form_slot* slot_ = nullptr;
    bool unloaded_ = false;
    bool taskbar_entry_ = true;
    QPixmap picture_;
    unframed_placement unframed_;
};

// The one instance of a window class. Show loads the window when it is not
// loaded; a loaded window raises no second Load.
class form_slot {
public:
    using factory = std::function<form*()>;

    explicit form_slot(program& app) : app_(app) {}
    form_slot(const form_slot&) = delete;
    form_slot& operator=(const form_slot&) = delete;
    ~form_slot();

    void set_factory(factory make) { make_ = std::move(make); }

    // Creates the window hidden and runs its Load handler; a loaded window is
    // returned as it is.
    form* Load();
    // Loads when needed, then shows modeless and brings to the front.
    void Show();
    // Invisible, still loaded with its place and contents.
    void Hide();
    // Runs the Unload handler; true when the window is gone.
    bool Unload();

    bool loaded() const { return !instance_.isNull(); }
    form* instance() const { return instance_.data(); }

    template <typename window>
    window* as() const {
        return qobject_cast<window*>(instance_.data());
    }

private:
    friend class form;
    void forget(form* window);

    program& app_;
    factory make_;
    QPointer<form> instance_;
    // Unloaded windows not yet deleted: they leave the program with the slot.
    QList<QPointer<form>> unloaded_;
};

}  // namespace kestrane
