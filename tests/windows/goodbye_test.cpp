// The way out: the quit question on closing the main window, and the goodbye
// window whose "Exit" button and close box end the program.
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/fonts.h"
#include "common/program.h"
#include "fake_platform.h"
#include "shell/Good_bye_form.h"
#include "shell/confirm_quit.h"
#include "window_fixture.h"

using namespace kestrane;
using kestrane::testing::stand_in_window;

// Qt Test runs init before and cleanup after every test function, so each test works on the
// program that make_program built in its own init and that destroy_program removes afterwards.
class goodbye_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

    Good_bye_form* goodbye() const { return app->Good_bye_form.as<Good_bye_form>(); }
    // The button is found by its object name "CONTINUE_COMMAND", not by its "Exit" caption.
    // findChild gives null when no child has that name, which window_definition checks before
    // using it.
    QPushButton* exit_button() const { return goodbye()->findChild<QPushButton*>("CONTINUE_COMMAND"); }

    // A main window whose every close request runs the quit question.
    void install_main_window() {
        // Only the quit tests call this. Each load of admission_form then builds a stand_in_window
        // rather than the real main window, so closing it runs confirm_quit and nothing else.
        app->admission_form.set_factory([this] {
            auto* window = new stand_in_window;
            window->setObjectName("admission_form");
            // confirm_quit gets the cancel flag by reference. The tests see its choice as Unload's
            // result and as whether the window stays loaded.
            window->when_unloaded = [this](std::int16_t& cancel) { confirm_quit(*app, cancel); };
            return window;
        });
    }

private slots:
    // Runs once before the first test, so the font families that window_font looks up are present
    // before any window is built.
    void initTestCase() { install_fonts(); }

    void init() {
        make_program();
        // Only the goodbye window gets a factory here. The admission form gets one only through
        // install_main_window.
        app->Good_bye_form.set_factory([this] { return new Good_bye_form(*app); });
    }

    void cleanup() { destroy_program(); }

    void window_definition() {
        app->Good_bye_form.Show();
        Good_bye_form* window = goodbye();
        // The title is compared exactly, two leading spaces included.
        QCOMPARE(window->windowTitle(), QString("  Kestrane"));
        QCOMPARE(window->size(), QSize(641, 339));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const Qt::WindowFlags flags = window->windowFlags();
        QCOMPARE(window->windowType(), Qt::Window);
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Teal background, the same colour picture_drawn_unscaled expects in the last pixel
        // column.
        QCOMPARE(window->palette().color(QPalette::Window), QColor(0, 128, 128));

        // (15360 - 9615) / 2 and (11520 - 5085) / 2 - 200 twips.
        QCOMPARE(window->pos(), QPoint(192, 201));

        QPushButton* button = exit_button();
        QVERIFY(button != nullptr);
        QCOMPARE(button->text(), QString("Exit"));
        QCOMPARE(button->geometry(), QRect(288, 272, 65, 25));
        QCOMPARE(button->font().family(), window_font("Arial", 9.75).family());
        QCOMPARE(button->font().pointSizeF(), 9.75);
        QVERIFY(!button->font().bold());
        QCOMPARE(button->palette().color(QPalette::Button), QColor(192, 192, 192));
        // The button is not the window's default button. Only a click, the space bar and the close
        // box are tried as ways out.
        QVERIFY(!button->isDefault());

        // The button is the one control that takes the focus.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // qWaitForWindowActive comes first because QApplication::focusWidget reports only a widget
        // in the active window.
        QCOMPARE(QApplication::focusWidget(), button);
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            // For each child, "can take focus" must equal "is the Exit button". No other control
            // may take focus, and the button must.
            QCOMPARE(child->focusPolicy() != Qt::NoFocus, child == button);
        }
    }

    // Rows name each label by its object name. The place's top-left is checked exactly, and its
    // size only when it is not empty.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");  // an empty size: sized to its text
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<QString>("text");
        QTest::newRow("goodbye") << "goodbye_label" << QRect(40, 40, 0, 0) << false
                                 << "Goodbye future college student !";
        QTest::newRow("enjoy") << "enjoy_label" << QRect(40, 88, 0, 0) << false
                               << "Best of luck with your college admissions !";
        // The only label that wraps. It has a fixed 561 by 58 box, and its text must fit in that
        // height when wrapped at 561 pixels.
        QTest::newRow("web site") << "Label1" << QRect(40, 144, 561, 58) << true
                                  << "Visit our web site at http://www.velquistsoftware.com to find more educational "
                                     "software.";
        QTest::newRow("contests") << "Label2" << QRect(40, 224, 481, 26) << false
                                  << "We also feature educational contests for cash prizes.";
    }

    void labels() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(bool, wraps);
        QFETCH(QString, text);
        app->Good_bye_form.Show();
        auto* label = goodbye()->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), place.topLeft());
        QCOMPARE(label->wordWrap(), wraps);
        // QRect(40, 40, 0, 0) is empty because its width is 0, so that label must take its
        // sizeHint. A non-empty place fixes the label's size instead.
        if (place.isEmpty()) {
            QCOMPARE(label->size(), label->sizeHint());
        } else {
            QCOMPARE(label->size(), place.size());
            // The whole text shows: wrapped within the label's two lines, or
            // on one line.
            if (wraps) {
                QVERIFY(label->heightForWidth(place.width()) <= place.height());
            } else {
                QVERIFY(label->fontMetrics().horizontalAdvance(text) <= place.width());
            }
        }
        QCOMPARE(label->font().family(), window_font("Comic Sans MS", 14.25).family());
        QCOMPARE(label->font().pointSizeF(), 14.25);
        QVERIFY(!label->font().bold());
        // Compared as ints, so the combined alignment flags must match bit for bit.
        QCOMPARE(int(label->alignment()), int(Qt::AlignLeft | Qt::AlignTop));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QVERIFY(!label->autoFillBackground());
        // The labels let mouse events pass through to the window beneath them.
        QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Every label lies wholly inside the window's own rectangle.
        QVERIFY(goodbye()->rect().contains(label->geometry()));
    }

    // The picture covers the client area from its top-left corner but for
    // the last column, where the teal background shows.
    void picture_drawn_unscaled() {
        app->Good_bye_form.Show();
        // grab renders the window into a pixmap, and its pixels are then compared with the bitmap
        // resource.
        const QImage shown = goodbye()->grab().toImage();
        const QImage bitmap(":/kestrane/goodbye_bitmap.bmp");
        QCOMPARE(shown.size(), QSize(641, 339));
        // Sampled rows run from the first row (0) to the last (338). differing_pixels must report
        // 0 differing pixels for each of them.
        for (int row : {0, 15, 29, 310, 338}) {
            QCOMPARE(kestrane::testing::differing_pixels(shown, bitmap, row), 0);
        }
        // x = 640 is the last of the 641 columns, and it is checked on every one of the 339 rows.
        for (int y = 0; y < shown.height(); ++y) {
            QCOMPARE(QColor(shown.pixel(640, y)), QColor(0, 128, 128));
        }
    }

    // Three ways out, each run as its own row against a fresh program.
    void exit_and_close_end_the_program_once_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click Exit") << "click";
        QTest::newRow("space on Exit") << "space";
        QTest::newRow("close box") << "close";
    }

    void exit_and_close_end_the_program_once() {
        QFETCH(QString, how);
        app->Good_bye_form.Show();
        QVERIFY(QTest::qWaitForWindowActive(goodbye()));
        if (how == "click") {
            QTest::mouseClick(exit_button(), Qt::LeftButton);
        } else if (how == "space") {
            // The key goes to the window, not to the button. The button holds the focus (see
            // window_definition), so the space bar reaches it through focus.
            QTest::keyClick(goodbye()->windowHandle(), Qt::Key_Space);
        } else {
            // The cancel flag stays 0: the window does not refuse.
            QVERIFY(goodbye()->close());
        }
        // Each way out must end the program exactly once and must open no message box on the way.
        QCOMPARE(os->end_program_calls, 1);
        QVERIFY(os->boxes.empty());
    }

    void quit_answered_no_keeps_main_window() {
        install_main_window();
        app->admission_form.Show();
        QPointer<form> main_window = app->admission_form.instance();
        // The single queued answer is taken by the quit question.
        os->answers = {answer_no};

        // A refused quit makes Unload return false.
        QVERIFY(!app->admission_form.Unload());
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].prompt, QString("Are You Sure You Want To Quit?"));
        QCOMPARE(os->boxes[0].style, 292);
        QCOMPARE(os->boxes[0].title, QString("Quit?"));
        // The slot still holds the same window object, so it was neither unloaded nor loaded
        // again.
        QCOMPARE(app->admission_form.instance(), main_window.data());
        QVERIFY(main_window->isVisible());
        // A "no" must not load the goodbye window at all.
        QVERIFY(!app->Good_bye_form.loaded());
        QCOMPARE(os->end_program_calls, 0);
    }

    void quit_answered_yes_opens_goodbye_before_main_window_goes() {
        install_main_window();
        app->admission_form.Show();
        QPointer<form> main_window = app->admission_form.instance();
        bool goodbye_shown_when_main_window_destroyed = false;
        // The lambda captures the local flag by reference. It runs when the main window is deleted
        // inside delete_closed_windows and records whether the goodbye window was already visible
        // at that moment, which checks the order of the two steps.
        connect(main_window.data(), &QObject::destroyed, this, [&] {
            goodbye_shown_when_main_window_destroyed = app->Good_bye_form.loaded() && goodbye()->isVisible();
        });
        os->answers = {answer_yes};

        // A close request from the window system runs the same question.
        QVERIFY(main_window->close());
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].title, QString("Quit?"));
        // The slot no longer counts the main window as loaded, even though its object is still
        // alive until delete_closed_windows runs below.
        QVERIFY(!app->admission_form.loaded());
        QVERIFY(goodbye()->isVisible());
        kestrane::testing::delete_closed_windows();
        // The QPointer turns null only once the object is really deleted.
        QVERIFY(main_window.isNull());
        QVERIFY(goodbye_shown_when_main_window_destroyed);
        // Answering yes opens the goodbye window but does not end the program. Ending is left to
        // that window's Exit button or close box.
        QCOMPARE(os->end_program_calls, 0);
    }
};

QTEST_MAIN(goodbye_test)
#include "goodbye_test.moc"
