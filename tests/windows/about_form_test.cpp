/*
 * Checks the about window through the application's about_form slot: its fixed frameless size,
 * four white labels placed in twips, its centered placement, the splash picture behind the labels,
 * a single open instance, and which clicks close it. Each test starts from a fresh program with
 * the guidance windows installed and destroys it afterwards. Tests that open the window twice
 * unload it and delete closed windows between openings, so the second opening gets a new window.
 */
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QtTest/QtTest>

#include "common/fonts.h"
#include "common/twips.h"
#include "guidance_fixture.h"

using namespace kestrane;
using kestrane::testing::at_twips;
using kestrane::testing::delete_closed_windows;
using kestrane::testing::install_guidance_windows;
using kestrane::testing::loaded_windows;

// Qt Test runs each private slot as a test, with init before and cleanup after every one.
class about_form_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

private slots:
    // Fonts are installed once for the whole run, before any window is built.
    void initTestCase() { install_fonts(); }

    void init() {
        make_program();
        install_guidance_windows(*app);
    }

    void cleanup() { destroy_program(); }

    void window_definition() {
        app->about_form.Show();
        form* window = app->about_form.instance();
        QCOMPARE(window->windowTitle(), QString(" About Kestrane"));
        // Minimum and maximum both equal the size, so the window cannot be resized.
        QCOMPARE(window->size(), QSize(536, 284));
        QCOMPARE(window->minimumSize(), QSize(536, 284));
        QCOMPARE(window->maximumSize(), QSize(536, 284));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->windowType(), Qt::Window);
    }

    // Places are in twips and turned into pixels by twips_rect when compared; alignment holds only
    // the horizontal part.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");  // twips
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("alignment");
        QTest::newRow("maker heading") << "Label4"
                                       << "Velquist Software's" << QRect(1200, 600, 6735, 495) << 15.75 << false
                                       << int(Qt::AlignLeft);
        QTest::newRow("title") << "Label1"
                               << "Kestrane" << QRect(300, 1080, 7515, 975) << 27.75 << false << int(Qt::AlignHCenter);
        QTest::newRow("version") << "Label5"
                                 << "Version 1.6" << QRect(1320, 2280, 3255, 255) << 9.75 << true << int(Qt::AlignLeft);
        QTest::newRow("maker name") << "Label6"
                                    << "Velquist Software" << QRect(1320, 2760, 3015, 255) << 9.75 << true
                                    << int(Qt::AlignLeft);
    }

    void labels() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, place);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(int, alignment);

        app->about_form.Show();
        auto* label = app->about_form.instance()->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->geometry(), twips_rect(place.left(), place.top(), place.width(), place.height()));
        QCOMPARE(label->font().family(), window_font("Comic Sans MS", points).family());
        QCOMPARE(label->font().pointSizeF(), points);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        // White text on no filled background lets the splash picture show around each label.
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QVERIFY(!label->autoFillBackground());
        QVERIFY(label->isVisible());
    }

    // On a 1024 x 768 screen the window's left edge is at 3660 twips and its
    // top edge at 3430; it comes back there after a close.
    void placement() {
        // Run twice: the move before closing must not carry over, and the reopened window is
        // placed at the same spot again.
        for (int opening = 0; opening < 2; ++opening) {
            app->about_form.Show();
            form* window = app->about_form.instance();
            QVERIFY(at_twips(window->x(), 3660.0F));
            QVERIFY(at_twips(window->y(), 3430.0F));
            window->move(12, 34);
            QVERIFY(app->about_form.Unload());
            delete_closed_windows();
            QVERIFY(!app->about_form.loaded());
        }
    }

    // The splash picture fills the window from its top-left corner, the same
    // after a close and a second opening.
    void picture() {
        // The splash image from the resources must have exactly the window's pixel size.
        const QImage splash(":/kestrane/splash_bitmap.bmp");
        QCOMPARE(splash.size(), QSize(536, 284));
        for (int opening = 0; opening < 2; ++opening) {
            app->about_form.Show();
            auto* window = app->about_form.as<about_form>();
            QVERIFY(window != nullptr);
            // Both images are converted to RGB32 so that a difference of pixel format alone does
            // not fail the comparison.
            QCOMPARE(window->picture().toImage().convertToFormat(QImage::Format_RGB32),
                     splash.convertToFormat(QImage::Format_RGB32));
            // grab renders the window as drawn, so the sampled spots show the picture is painted
            // from the top-left corner without offset or scaling.
            const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            // Corners and a spot between the labels, where no text is drawn.
            for (const QPoint spot :
                 {QPoint(0, 0), QPoint(535, 0), QPoint(0, 283), QPoint(535, 283), QPoint(40, 200)}) {
                QCOMPARE(drawn.pixel(spot), splash.pixel(spot));
            }
            app->about_form.Unload();
            delete_closed_windows();
        }
    }

    // Choosing the window again while it is open loads nothing and leaves one
    // window where it is.
    void show_twice_gives_one_window() {
        app->about_form.Show();
        form* window = app->about_form.instance();
        window->move(12, 34);
        // A second Show reuses the open window: same instance, same position, still one loaded
        // window.
        app->about_form.Show();
        QCOMPARE(app->about_form.instance(), window);
        QCOMPARE(window->pos(), QPoint(12, 34));
        QCOMPARE(loaded_windows(), 1);
    }

    // The background, the title and the first heading close the window when clicked; the two bold
    // lower labels do not.
    void clicks_data() {
        QTest::addColumn<QString>("target");  // empty: the window background
        QTest::addColumn<bool>("closes");
        QTest::newRow("background") << "" << true;
        QTest::newRow("title") << "Label1" << true;
        QTest::newRow("maker heading") << "Label4" << true;
        QTest::newRow("version") << "Label5" << false;
        QTest::newRow("maker name") << "Label6" << false;
    }

    void clicks() {
        QFETCH(QString, target);
        QFETCH(bool, closes);

        app->about_form.Show();
        // QPointer turns null once the window object is deleted, which shows whether the click
        // closed it.
        const QPointer<form> window = app->about_form.instance();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (target.isEmpty()) {
            // Below the maker name, clear of every label.
            QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(40, 250));
        } else {
            auto* label = window->findChild<QLabel*>(target);
            QVERIFY(label != nullptr);
            // Clicked 5 pixels in from the label's left edge and halfway down, so the point lies
            // on the label.
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, label->height() / 2));
        }
        delete_closed_windows();
        QCOMPARE(app->about_form.loaded(), !closes);
        QCOMPARE(window.isNull(), closes);
        // A closing click leaves no window loaded; a click that does not close it leaves exactly
        // this one.
        QCOMPARE(loaded_windows(), closes ? 0 : 1);
    }
};

QTEST_MAIN(about_form_test)
#include "about_form_test.moc"
