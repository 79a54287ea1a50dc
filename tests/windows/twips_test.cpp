// Twips follow the display's font size: run once at the usual 96 DPI, where
// a pixel is 15 twips, and once with QT_FONT_DPI=120 (large fonts), where it
// is 12 and every window and control grows by a quarter while the pictures
// stay 1:1, drawn from the top-left corner over the background colour.
#include "common/twips.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QtTest/QTest>

#include "common/fonts.h"
#include "common/program.h"
#include "common/qt_platform.h"
#include "shell/install_windows.h"
#include "window_fixture.h"

using namespace kestrane;

Q_DECLARE_METATYPE(form_slot program::*)

namespace {

int display_dpi() {
    return qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI") : 96;
}

bool large_fonts() { return display_dpi() == 120; }

// A control by its name; the main window's client area has none.
QWidget* control_of(form* window, const QString& name) {
    if (name == "client area") {
        QWidget* Text1 = window->findChild<QWidget*>("Text1");
        return Text1 != nullptr ? Text1->parentWidget() : nullptr;
    }
    return window->findChild<QWidget*>(name);
}

}  // namespace

class twips_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

    form* show(form_slot program::*slot) {
        ((*app).*slot).Show();
        return ((*app).*slot).instance();
    }

private slots:
    void initTestCase() {
        QVERIFY(display_dpi() == 96 || display_dpi() == 120);
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), double(display_dpi()));
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
        install_fonts();
    }

    void init() {
        make_program();
        install_windows(*app);
    }

    void cleanup() { destroy_program(); }

    // 1440 twips make an inch; the screen's pixels are counted at that rate.
    void the_twips_factor() {
        const float factor = large_fonts() ? 12.0F : 15.0F;
        QCOMPARE(twips_per_pixel(), factor);
        QCOMPARE(to_pixels(8040.0F), large_fonts() ? 670 : 536);
        QCOMPARE(to_twips(355), large_fonts() ? 4260.0F : 5325.0F);

        qt_platform os;
        const QSize pixels = QGuiApplication::primaryScreen()->size();
        QCOMPARE(os.screen_size().width, static_cast<float>(pixels.width()) * factor);
        QCOMPARE(os.screen_size().height, static_cast<float>(pixels.height()) * factor);
    }

    void windows_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<QSize>("size_96");
        QTest::addColumn<QSize>("size_120");
        // On a screen of 15360 by 11520 twips, from the outer size in pixels.
        QTest::addColumn<QPoint>("placed_96");
        QTest::addColumn<QPoint>("placed_120");
        QTest::newRow("splash, 8040 x 4260")
            << &program::startup_form << QSize(536, 284) << QSize(670, 355) << QPoint(244, 229) << QPoint(305, 286);
        QTest::newRow("about, 8040 x 4260")
            << &program::about_form << QSize(536, 284) << QSize(670, 355) << QPoint(244, 229) << QPoint(305, 286);
        QTest::newRow("goodbye, 9615 x 5085")
            << &program::Good_bye_form << QSize(641, 339) << QSize(801, 424) << QPoint(192, 201) << QPoint(240, 251);
        QTest::newRow("class rank help, 8445 x 3615") << &program::class_rank_help_form << QSize(563, 241)
                                                      << QSize(704, 301) << QPoint(231, 290) << QPoint(288, 363);
        QTest::newRow("SAT help, 8445 x 2115")
            << &program::SAT_help_form << QSize(563, 141) << QSize(704, 176) << QPoint(231, 347) << QPoint(288, 434);
        QTest::newRow("extracurricular help, 8445 x 5460")
            << &program::extracurricular_rank_help_form << QSize(563, 364) << QSize(704, 455) << QPoint(231, 189)
            << QPoint(288, 236);
    }

    void windows() {
        QFETCH(form_slot program::*, slot);
        QFETCH(QSize, size_96);
        QFETCH(QSize, size_120);
        QFETCH(QPoint, placed_96);
        QFETCH(QPoint, placed_120);
        form* window = show(slot);
        QCOMPARE(window->size(), large_fonts() ? size_120 : size_96);
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QCOMPARE(window->pos(), large_fonts() ? placed_120 : placed_96);
    }

    void controls_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place_96");
        QTest::addColumn<QRect>("place_120");
        const auto row = [](const char* what, form_slot program::*slot, const char* name, QRect place_96,
                            QRect place_120) { QTest::newRow(what) << slot << QString(name) << place_96 << place_120; };
        row("main client area, 9450 x 6375", &program::admission_form, "client area", {0, 0, 630, 425},
            {0, 0, 788, 531});
        row("main Text1, 1680 540 495 285", &program::admission_form, "Text1", {112, 36, 33, 19}, {140, 45, 41, 24});
        row("main Command1, 5400 2400 1320 405", &program::admission_form, "Command1", {360, 160, 88, 27},
            {450, 200, 110, 34});
        row("main Text10, 5400 4080 3735 2175", &program::admission_form, "Text10", {360, 272, 249, 145},
            {450, 340, 311, 181});
        row("main Option1 0, 6795 3150 1455 300", &program::admission_form, "Option1", {453, 210, 97, 20},
            {566, 263, 121, 25});
        row("main Line2, 120 2910 to 9360", &program::admission_form, "Line2", {8, 194, 616, 1}, {10, 243, 770, 1});
        row("goodbye Label1, 600 2160 8415 870", &program::Good_bye_form, "Label1", {40, 144, 561, 58},
            {50, 180, 701, 73});
        row("goodbye CONTINUE_COMMAND, 4320 4080 975 375", &program::Good_bye_form, "CONTINUE_COMMAND",
            {288, 272, 65, 25}, {360, 340, 81, 31});
        row("class rank help Text1, 300 240 7815 2655", &program::class_rank_help_form, "Text1", {20, 16, 521, 177},
            {25, 20, 651, 221});
        row("class rank help Command1, 4080 3120 750 375", &program::class_rank_help_form, "Command1",
            {272, 208, 50, 25}, {340, 260, 63, 31});
    }

    void controls() {
        QFETCH(form_slot program::*, slot);
        QFETCH(QString, name);
        QFETCH(QRect, place_96);
        QFETCH(QRect, place_120);
        QWidget* control = control_of(show(slot), name);
        QVERIFY(control != nullptr);
        // The client area sits below the menu bar, whatever its height.
        const QRect place = name == "client area" ? QRect(QPoint(0, 0), control->size()) : control->geometry();
        QCOMPARE(place, large_fonts() ? place_120 : place_96);
    }

    void pictures_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<QString>("bitmap");
        QTest::addColumn<QColor>("background");  // invalid: the system's window colour
        QTest::newRow("splash") << &program::startup_form << ":/kestrane/splash_bitmap.bmp" << QColor();
        QTest::newRow("about") << &program::about_form << ":/kestrane/splash_bitmap.bmp" << QColor();
        QTest::newRow("goodbye") << &program::Good_bye_form << ":/kestrane/goodbye_bitmap.bmp" << QColor(0, 128, 128);
    }

    // Every pixel of the window but those under a control is the picture's,
    // 1:1 from the top-left corner, or beyond it the background colour: at
    // large fonts a margin at the right and the bottom.
    void pictures() {
        QFETCH(form_slot program::*, slot);
        QFETCH(QString, bitmap);
        QFETCH(QColor, background);
        if (!background.isValid()) {
            background = QApplication::palette().color(QPalette::Window);
        }
        form* window = show(slot);
        const QImage picture = QImage(bitmap).convertToFormat(QImage::Format_RGB32);
        const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), window->size());
        QList<QRect> controls;
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isVisible()) {
                controls.append(child->geometry());
            }
        }
        QCOMPARE(kestrane::testing::differing_pixels(shown, picture, background, controls), 0);
        // At large fonts the picture leaves a margin at the right and the
        // bottom, which the background fills.
        QCOMPARE(shown.width() > picture.width() && shown.height() > picture.height(), large_fonts());
    }
};

QTEST_MAIN(twips_test)
#include "twips_test.moc"
