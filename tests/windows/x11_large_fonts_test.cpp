// The splash and main windows on a real X display set to large fonts, 120
// DPI, either way a desktop sets it: Qt's font DPI with its scaling off
// (QT_FONT_DPI=120), or Xft.dpi in the X resources with Qt's scaling on
// (a scale of 1.25, which the program rounds down to a device pixel ratio of
// 1 at 120 logical DPI). Either way every window grows by a quarter in device
// pixels while the pictures stay 1:1.
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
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

namespace {

// The real platform, but the large-fonts warning is answered Yes without a
// box on the screen, and the width it was decided on is kept.
class answering_platform : public qt_platform {
public:
    int show_message_box(const QString& prompt, int style, const QString& title) override {
        (void)prompt;
        (void)style;
        titles.append(title);
        return answer_yes;
    }

    float text_width(const QString& text, const QFont& font) override {
        measured_width = qt_platform::text_width(text, font);
        return measured_width;
    }

    QStringList titles;
    float measured_width = -1.0F;
};

// The window's size in device pixels as the X server has it.
QSize x_size(WId window) {
    const QString info = run("xwininfo", {"-id", QString::number(window)});
    const auto value = [&info](const char* key) {
        const qsizetype at = info.indexOf(key);
        return at < 0 ? -1 : info.mid(at + qstrlen(key)).section('\n', 0, 0).trimmed().toInt();
    };
    return {value("Width:"), value("Height:")};
}

// A name property of the window, as xprop gives it after the "=", or empty
// when it is not there.
QString x_name(WId window, const char* property) {
    const QString line = run("xprop", {"-id", QString::number(window), property}).trimmed();
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QString() : line.mid(equals + 1).trimmed();
}

qreal ratio() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// A child's place in the window, in device pixels.
QRect in_device_pixels(const QRect& place) {
    return QRectF(place.x() * ratio(), place.y() * ratio(), place.width() * ratio(), place.height() * ratio())
        .toAlignedRect();
}

}  // namespace

class x11_large_fonts_test : public QObject, private kestrane::testing::program_fixture<answering_platform> {
    Q_OBJECT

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

    // 120 logical DPI on whole device pixels, and so 1440 / 120 twips to a
    // device pixel, 12, either way.
    void the_display_has_large_fonts() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QCOMPARE(screen->logicalDotsPerInch() * screen->devicePixelRatio(), 120.0);
        QCOMPARE(screen->devicePixelRatio(), 1.0);
        QCOMPARE(twips_per_pixel() / screen->devicePixelRatio(), 12.0);
    }

    // The warning comes first; answered Yes, the splash window maps at 8040
    // by 4260 twips with the picture unscaled at its top-left corner, the
    // system's window colour beyond it, and no name.
    void the_splash_window() {
        app->startup_form.Show();
        QVERIFY2(os->measured_width > 70.0F, qPrintable(QString::number(os->measured_width)));
        QCOMPARE(os->titles, QStringList{"Please Change Screen Resolution"});
        form* splash = app->startup_form.instance();
        splash->findChild<QTimer*>("Timer1")->stop();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        const WId id = splash->winId();
        QCOMPARE(x_size(id), QSize(670, 355));

        QCOMPARE(x_name(id, "WM_NAME"), QString());
        QCOMPARE(x_name(id, "_NET_WM_NAME"), QString());

        const QImage picture = QImage(":/kestrane/splash_bitmap.bmp").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(536, 284));
        QList<QRect> labels;
        for (const QLabel* label : splash->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                labels.append(in_device_pixels(label->geometry()));
            }
        }
        QCOMPARE(labels.size(), 4);
        const QColor background = splash->palette().color(QPalette::Window);
        QCOMPARE(background, QApplication::palette().color(QPalette::Window));
        int differing = -1;
        const bool drawn = drawn_as_expected(id, [&](const QImage& shown) {
            differing = shown.size() == QSize(670, 355)
                            ? kestrane::testing::differing_pixels(shown, picture, background, labels)
                            : -1;
            return differing == 0;
        });
        QVERIFY2(drawn, qPrintable(QString("%1 pixels differ").arg(differing)));
    }

    // 9450 by 6375 twips: 788 by 531 device pixels, one either way.
    void the_main_window_client_area() {
        app->admission_form.Load();
        app->admission_form.Show();
        form* window = app->admission_form.instance();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QWidget* client = window->findChild<QLineEdit*>("Text1")->parentWidget();
        const QRect area = in_device_pixels(QRect(client->mapTo(window, QPoint(0, 0)), client->size()));
        const QSize shown = x_size(window->winId());
        const auto near = [](int pixels, int expected) { return std::abs(pixels - expected) <= 1; };
        QVERIFY2(near(area.width(), 788) && near(area.height(), 531),
                 qPrintable(QString("%1 x %2").arg(area.width()).arg(area.height())));
        // The menu bar spans the window, the client area fills the rest.
        QVERIFY2(near(shown.width(), area.width()) && near(shown.height(), area.bottom() + 1),
                 qPrintable(QString("%1 x %2").arg(shown.width()).arg(shown.height())));

        // The four rules show, each a line of the text colour across its
        // middle, wherever it falls between device pixels.
        const QRgb ink = window->palette().color(QPalette::WindowText).rgb();
        QStringList missing;
        const bool drawn = drawn_as_expected(window->winId(), [&](const QImage& image) {
            missing.clear();
            for (const char* name : {"Line4", "Line3", "Line1", "Line2"}) {
                const QWidget* rule = window->findChild<QWidget*>(name);
                const QRect place = in_device_pixels(QRect(rule->mapTo(window, QPoint(0, 0)), rule->size()));
                bool shows = false;
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    shows = shows || (image.valid(place.center().x(), y) && image.pixel(place.center().x(), y) == ink);
                }
                if (!shows) {
                    missing.append(name);
                }
            }
            return missing.isEmpty();
        });
        QVERIFY2(drawn, qPrintable("missing: " + missing.join(", ")));
    }
};

QTEST_MAIN(x11_large_fonts_test)
#include "x11_large_fonts_test.moc"
