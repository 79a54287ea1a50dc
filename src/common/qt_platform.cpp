#include "common/qt_platform.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QThread>
#include <QWidget>
#include <cstdlib>

#include "common/cups_destination.h"
#include "common/twips.h"

namespace kestrane {

qt_platform::qt_platform() : qt_platform(&make_cups_destination) {}

qt_platform::qt_platform(destination_factory make_destination) : printer_(*this, std::move(make_destination)) {}

int qt_platform::show_message_box(const QString& prompt, int style, const QString& title) {
    QMessageBox box;
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    // Prompts break their lines with a carriage return alone.
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(text);

    const bool yes_no = style == style_yes_no_exclamation || style == style_yes_no_question;
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    if (yes_no) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setDefaultButton(style == style_yes_no_question ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(no);
        box.setIcon(style == style_yes_no_question ? QMessageBox::Question : QMessageBox::Warning);
    } else {
        ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(ok);
        box.setIcon(style == style_ok_information ? QMessageBox::Information : QMessageBox::NoIcon);
    }

    // The box sizes itself to its prompt when shown; an empty item across
    // its first row keeps it wide enough for the title bar to show the whole
    // title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width = title_bar_width(title) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                      grid->columnCount());
    }

    const QPointer<QWidget> had_keyboard = keyboard_.before_box();
    box.exec();
    keyboard_.after_box(had_keyboard);

    const QAbstractButton* pressed = box.clickedButton();
    if (!yes_no) {
        return answer_ok;
    }
    return pressed == yes ? answer_yes : answer_no;
}

void qt_platform::print_line(const QString& text) { printer_.print_line(text); }

void qt_platform::print_empty_line() { printer_.print_empty_line(); }

void qt_platform::EndDoc() { printer_.EndDoc(); }

twips_size qt_platform::screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const QSize size = screen->size();
    return {static_cast<float>(size.width()) * twips_per_pixel(),
            static_cast<float>(size.height()) * twips_per_pixel()};
}

void qt_platform::end_program() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        const QPointer<QWidget> window = widget;
        if (!window.isNull()) {
            window->close();
        }
    }
    // Inside the event loop, leaving it lets main() return and tear the
    // program down in order; the handler that called this returns and does
    // nothing more, and no further event is handled. Before the loop runs
    // (the splash window's Load handler) there is no loop to leave and exec()
    // would start one with no window, so the process ends here.
    if (QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(0);
        // Were that loop a nested one with exec() still to come, exec() ends
        // at once as well.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    std::exit(0);
}

float qt_platform::text_width(const QString& text, const QFont& font) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    return static_cast<float>(QFontMetricsF(font).horizontalAdvance(text) * ratio);
}

void qt_platform::beep() { QApplication::beep(); }

}  // namespace kestrane
