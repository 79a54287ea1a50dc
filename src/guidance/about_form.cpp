#include "guidance/about_form.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "common/fonts.h"
#include "common/twips.h"

namespace kestrane {

namespace {

struct label_definition {
    const char* name;
    const char* caption;
    int left, top, width, height;  // twips
    double points;
    bool bold;
    Qt::Alignment alignment;
    bool closes_window;  // a click unloads the window; the others swallow clicks
};

constexpr label_definition labels[] = {
    {"Label4", "Velquist Software's", 1200, 600, 6735, 495, 15.75, false, Qt::AlignLeft, true},
    {"Label1", "Kestrane", 300, 1080, 7515, 975, 27.75, false, Qt::AlignHCenter, true},
    {"Label5", "Version 1.6", 1320, 2280, 3255, 255, 9.75, true, Qt::AlignLeft, false},
    {"Label6", "Velquist Software", 1320, 2760, 3015, 255, 9.75, true, Qt::AlignLeft, false},
};

// A click is a left press and release on the same widget.
bool inside(const QWidget& widget, const QMouseEvent& event) {
    return widget.rect().contains(event.position().toPoint());
}

}  // namespace

click_label::click_label(QWidget* parent) : QLabel(parent) {}

void click_label::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void click_label::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && inside(*this, *event);
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

about_form::about_form(program& app) : form(nullptr, Qt::Window | Qt::FramelessWindowHint), app_(app) {
    setWindowTitle(QStringLiteral(" About Kestrane"));
    set_taskbar_entry(false);
    setWindowIcon(QIcon(QStringLiteral(":/kestrane/kestrane.ico")));
    setFixedSize(twips_to_size(8040, 4260));

    QPalette white_text = palette();
    white_text.setColor(QPalette::WindowText, Qt::white);
    for (const label_definition& definition : labels) {
        auto* label = new click_label(this);
        label->setObjectName(QString::fromLatin1(definition.name));
        label->setText(QString::fromLatin1(definition.caption));
        label->setGeometry(twips_rect(definition.left, definition.top, definition.width, definition.height));
        label->setFont(window_font("Comic Sans MS", definition.points, definition.bold));
        label->setPalette(white_text);
        label->setAlignment(definition.alignment | Qt::AlignTop);
        label->setWordWrap(true);
        if (definition.closes_window) {
            connect(label, &click_label::clicked, this, &about_form::unload_on_click);
        }
    }
}

void about_form::on_load() {
    center_on_screen(app_.os, -200.0F);
    // A missing picture leaves the plain background.
    picture_ = QPixmap(QStringLiteral(":/kestrane/splash_bitmap.bmp"));
    update();
}

void about_form::paintEvent(QPaintEvent* event) {
    form::paintEvent(event);
    if (!picture_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture_);
    }
}

void about_form::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void about_form::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && inside(*this, *event);
    pressed_ = false;
    event->accept();
    if (click) {
        unload_on_click();
    }
}

void about_form::unload_on_click() { app_.about_form.Unload(); }

}  // namespace kestrane
