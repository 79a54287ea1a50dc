// Every window on a real X display with openbox, at the scale the display is
// set to: 96 DPI, large fonts by Qt's font DPI (QT_FONT_DPI=120, Qt's scaling
// off), and large fonts as a desktop sets them (Xft.dpi 120 or 144, Qt's
// scaling on). Windows lie on whole device pixels: each lands where
// center_on_screen puts it once framed, the frames of the main window's
// result boxes show on all four sides, its rules are one pixel thick, and the
// goodbye window's "Exit" button shows its grey face.
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <cmath>
#include <functional>

#include "common/fonts.h"
#include "common/program.h"
#include "common/qt_platform.h"
#include "common/twips.h"
#include "shell/install_windows.h"
#include "window_fixture.h"
#include "x_server.h"

using namespace kestrane;
using kestrane::testing::drawn_as_expected;
using kestrane::testing::run;
using kestrane::testing::x_image;

Q_DECLARE_METATYPE(form_slot program::*)

namespace {

// The real platform, but the large-fonts warning is answered Yes without a
// box on the screen.
class answering_platform : public qt_platform {
public:
    int show_message_box(const QString& prompt, int style, const QString& title) override {
        (void)prompt;
        (void)style;
        (void)title;
        return answer_yes;
    }
};

// The display's font DPI as the desktop set it: QT_FONT_DPI, else Xft.dpi in
// the X resources, else 96.
int desktop_dpi() {
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        return qEnvironmentVariableIntValue("QT_FONT_DPI");
    }
    const QRegularExpressionMatch xft =
        QRegularExpression(QStringLiteral("^Xft\\.dpi:\\s*(\\d+)"), QRegularExpression::MultilineOption)
            .match(run("xrdb", {"-query"}));
    return xft.hasMatch() ? xft.captured(1).toInt() : 96;
}

// Twips to a device pixel on this display.
float twips_per_device_pixel() { return 1440.0F / static_cast<float>(desktop_dpi()); }

int xwininfo_value(const QString& info, const char* name) {
    return QRegularExpression(QStringLiteral("%1: *(-?\\d+)").arg(name)).match(info).captured(1).toInt();
}

// The root window's size: the screen in device pixels.
QSize screen_size() {
    const QString info = run("xwininfo", {"-root"});
    return {xwininfo_value(info, "Width"), xwininfo_value(info, "Height")};
}

// The window's outer place on the screen in device pixels, frame and title
// bar included, as the X server and the window manager have it; null until
// the window manager has framed the window.
QRect outer_place(WId window) {
    const QString extents = run("xprop", {"-id", QString::number(window), "_NET_FRAME_EXTENTS"});
    const QStringList sides = extents.section('=', 1).split(',');
    if (sides.size() != 4) {
        return {};
    }
    const int left = sides[0].trimmed().toInt();
    const int right = sides[1].trimmed().toInt();
    const int top = sides[2].trimmed().toInt();
    const int bottom = sides[3].trimmed().toInt();
    const QString info = run("xwininfo", {"-id", QString::number(window)});
    return {xwininfo_value(info, "Absolute upper-left X") - left, xwininfo_value(info, "Absolute upper-left Y") - top,
            xwininfo_value(info, "Width") + left + right, xwininfo_value(info, "Height") + top + bottom};
}

// A control's place in its window in device pixels: every device pixel that
// it covers, also in part.
QRect in_device_pixels(const QWidget& control) {
    const qreal ratio = control.devicePixelRatioF();
    const QRect place(control.mapTo(control.window(), QPoint(0, 0)), control.size());
    return QRectF(place.x() * ratio, place.y() * ratio, place.width() * ratio, place.height() * ratio).toAlignedRect();
}

enum class side { top, bottom, left, right };

const char* side_name(side which) {
    switch (which) {
        case side::top:
            return "top";
        case side::bottom:
            return "bottom";
        case side::left:
            return "left";
        case side::right:
            return "right";
    }
    return "";
}

// The pixels of one line across a side of the place, a number of lines in
// from its edge, without the corners.
QList<QRgb> line_along(const QImage& image, const QRect& place, side which, int inwards) {
    QList<QRgb> pixels;
    const bool across = which == side::top || which == side::bottom;
    const int from = (across ? place.left() : place.top()) + 4;
    const int to = (across ? place.right() : place.bottom()) - 4;
    for (int along = from; along <= to; ++along) {
        QPoint spot;
        switch (which) {
            case side::top:
                spot = {along, place.top() + inwards};
                break;
            case side::bottom:
                spot = {along, place.bottom() - inwards};
                break;
            case side::left:
                spot = {place.left() + inwards, along};
                break;
            case side::right:
                spot = {place.right() - inwards, along};
                break;
        }
        pixels.append(image.valid(spot) ? image.pixel(spot) : QRgb(0));
    }
    return pixels;
}

// Whether a frame line shows along the side of the box: on the box's edge or
// one pixel in, a line at least nine tenths of one colour, drawn neither in
// the box's base colour nor in the window's background colour.
bool frame_line_shows(const QImage& image, const QWidget& box, side which) {
    const QRect place = in_device_pixels(box);
    const QRgb base = box.palette().color(QPalette::Base).rgb();
    const QRgb background = box.window()->palette().color(QPalette::Window).rgb();
    for (int inwards = 0; inwards < 2; ++inwards) {
        const QList<QRgb> line = line_along(image, place, which, inwards);
        if (line.isEmpty()) {
            return false;
        }
        const QRgb colour = line[line.size() / 2];
        if (colour == base || colour == background) {
            continue;
        }
        if (line.count(colour) * 10 >= line.size() * 9) {
            return true;
        }
    }
    return false;
}

// How many device pixels thick a rule is drawn in the ink colour at the
// column, counted within two pixels of its place.
int rule_thickness(const QImage& image, const QRect& place, int x, QRgb ink) {
    int thickness = 0;
    for (int y = place.top() - 2; y <= place.bottom() + 2; ++y) {
        thickness += image.valid(x, y) && image.pixel(x, y) == ink ? 1 : 0;
    }
    return thickness;
}

}  // namespace

class x11_scale_test : public QObject, private kestrane::testing::program_fixture<answering_platform> {
    Q_OBJECT

    form* show(form_slot program::*slot) {
        form_slot& window = (*app).*slot;
        window.Show();
        if (auto* timer = window.instance()->findChild<QTimer*>("Timer1")) {
            // The splash window stays; its third tick would unload it.
            timer->stop();
        }
        return window.instance();
    }

public:
    // Before the QApplication exists, as in the program.
    static void initMain() { use_whole_device_pixels(); }

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") {
            QSKIP("needs an X display");
        }
        install_fonts();
    }

    void init() {
        make_program();
        install_windows(*app);
    }

    void cleanup() { destroy_program(); }

    // However the desktop sets its DPI, Qt's scale becomes a whole device
    // pixel ratio, rounded down (1 at 120 and 144 DPI, 2 at 192), and the
    // rest goes to the logical DPI: a device pixel is 1440 / DPI twips.
    void the_display_scale() {
        const int dpi = desktop_dpi();
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY2(dpi == 96 || dpi == 120 || dpi == 144 || dpi == 192, qPrintable(QString::number(dpi)));
        QCOMPARE(screen->devicePixelRatio(), dpi == 192 ? 2.0 : 1.0);
        QCOMPARE(screen->logicalDotsPerInch() * screen->devicePixelRatio(), double(dpi));
        QCOMPARE(twips_per_pixel() / screen->devicePixelRatio(), 1440.0 / dpi);
    }

    void every_window_in_place_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<float>("offset");
        QTest::newRow("splash, -200") << &program::startup_form << -200.0F;
        QTest::newRow("main, -200") << &program::admission_form << -200.0F;
        QTest::newRow("about, -200") << &program::about_form << -200.0F;
        QTest::newRow("class rank help, +400") << &program::class_rank_help_form << 400.0F;
        QTest::newRow("SAT help, +500") << &program::SAT_help_form << 500.0F;
        QTest::newRow("extracurricular help, -200") << &program::extracurricular_rank_help_form << -200.0F;
        QTest::newRow("goodbye, -200") << &program::Good_bye_form << -200.0F;
    }

    // Once the window manager has framed the window, its outer top-left
    // corner lies within a pixel of where center_on_screen puts it from the
    // outer size, and stays there.
    void every_window_in_place() {
        QFETCH(form_slot program::*, slot);
        QFETCH(float, offset);
        form* window = show(slot);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const WId id = window->winId();
        const float twips = twips_per_device_pixel();
        const QSize screen = screen_size();
        const auto fault = [&]() -> QString {
            const QRect outer = outer_place(id);
            if (outer.isNull()) {
                return QStringLiteral("not framed");
            }
            const twips_point place = center_on_screen(
                {static_cast<float>(screen.width()) * twips, static_cast<float>(screen.height()) * twips},
                {static_cast<float>(outer.width()) * twips, static_cast<float>(outer.height()) * twips}, offset);
            const float left = place.left / twips;
            const float top = place.top / twips;
            if (std::abs(static_cast<float>(outer.left()) - left) <= 1.0F &&
                std::abs(static_cast<float>(outer.top()) - top) <= 1.0F) {
                return {};
            }
            return QStringLiteral("outer %1 x %2 at %3,%4, center_on_screen gives %5,%6")
                .arg(outer.width())
                .arg(outer.height())
                .arg(outer.left())
                .arg(outer.top())
                .arg(double(left), 0, 'f', 2)
                .arg(double(top), 0, 'f', 2);
        };
        QString found;
        QTRY_VERIFY2((found = fault()).isEmpty(), qPrintable(found));
        // A placement once framed would come within this.
        QTest::qWait(300);
        found = fault();
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // The all-schools and category boxes show their frame lines on all four
    // sides, the bottom ones and those below the scroll bars' down buttons
    // included, and each rule is one device pixel thick across the window.
    void the_main_window_frames_and_rules() {
        form* window = show(&program::admission_form);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRgb ink = window->palette().color(QPalette::WindowText).rgb();
        QStringList faults;
        const bool drawn = drawn_as_expected(window->winId(), [&](const QImage& image) {
            faults.clear();
            for (const char* name : {"Text13", "Text10"}) {
                const QWidget* box = window->findChild<QWidget*>(name);
                for (const side which : {side::top, side::bottom, side::left, side::right}) {
                    if (!frame_line_shows(image, *box, which)) {
                        faults.append(QStringLiteral("%1 has no %2 frame line").arg(name, side_name(which)));
                    }
                }
            }
            for (const char* name : {"Line4", "Line3", "Line1", "Line2"}) {
                const QRect place = in_device_pixels(*window->findChild<QWidget*>(name));
                for (int step = 1; step < 8; ++step) {
                    const int x = place.left() + place.width() * step / 8;
                    const int thickness = rule_thickness(image, place, x, ink);
                    if (thickness != 1) {
                        faults.append(QStringLiteral("%1 is %2 pixels thick at x %3").arg(name).arg(thickness).arg(x));
                        break;
                    }
                }
            }
            return faults.isEmpty();
        });
        QVERIFY2(drawn, qPrintable(faults.join("; ")));
    }

    // Away from its text and its edge, the face of the goodbye window's
    // "Exit" button is one light grey.
    void the_goodbye_button_face() {
        form* window = show(&program::Good_bye_form);
        QVERIFY(QTest::qWaitForWindowActive(window));
        const auto* button = window->findChild<QPushButton*>("CONTINUE_COMMAND");
        QCOMPARE(button->text(), QString("Exit"));
        const qreal ratio = button->devicePixelRatioF();
        const QRect place = in_device_pixels(*button);
        const int edge = static_cast<int>(std::ceil(3 * ratio));
        const QRect face = place.adjusted(edge, edge, -edge, -edge);
        const QRect text = button->fontMetrics().boundingRect(button->rect(), Qt::AlignCenter, button->text());
        const QRect text_place = QRectF((text.x() - 2) * ratio, (text.y() - 2) * ratio, (text.width() + 4) * ratio,
                                        (text.height() + 4) * ratio)
                                     .toAlignedRect()
                                     .translated(place.topLeft());
        const QRgb grey = qRgb(192, 192, 192);
        int counted = 0;
        int other = 0;
        QRgb first_other = 0;
        const bool drawn = drawn_as_expected(window->winId(), [&](const QImage& image) {
            counted = 0;
            other = 0;
            for (int y = face.top(); y <= face.bottom(); ++y) {
                for (int x = face.left(); x <= face.right(); ++x) {
                    if (text_place.contains(x, y)) {
                        continue;
                    }
                    ++counted;
                    if (image.pixel(x, y) != grey && other++ == 0) {
                        first_other = image.pixel(x, y);
                    }
                }
            }
            return other == 0;
        });
        QVERIFY2(counted > 200, qPrintable(QString::number(counted)));
        QVERIFY2(drawn, qPrintable(QStringLiteral("%1 of %2 pixels are not (192, 192, 192), such as %3")
                                       .arg(other)
                                       .arg(counted)
                                       .arg(QColor(first_other).name())));
    }
};

QTEST_MAIN(x11_scale_test)
#include "x11_scale_test.moc"
