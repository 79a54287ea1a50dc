// The program's windows as the program makes them: every slot makes its own
// window, and the start and the way out run through the real windows.
#include "shell/install_windows.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "common/fonts.h"
#include "common/program.h"
#include "fake_platform.h"
#include "shell/startup_form.h"
#include "window_fixture.h"

using namespace kestrane;

// QFETCH and addColumn keep row values in QVariant, so the member-pointer type must be registered
// as a metatype.
Q_DECLARE_METATYPE(form_slot program::*)

class install_windows_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

    // The splash window's three ticks, without waiting for them.
    void start_program() {
        app->startup_form.Show();
        auto* splash = app->startup_form.as<startup_form>();
        QVERIFY(splash != nullptr);
        // Stopping the real timer leaves the three direct calls as the only ticks, so no timeout
        // fires later while a test processes events.
        splash->findChild<QTimer*>("Timer1")->stop();
        for (int tick = 0; tick < 3; ++tick) {
            splash->Timer1_Timer();
        }
        // Three ticks must be enough for the admission window to be loaded; the tests below build
        // on that window.
        QVERIFY(app->admission_form.loaded());
    }

    void choose_exit() {
        // Looked up by object name on the loaded admission window; triggering the action runs the
        // same handler as choosing File > Exit.
        auto* exit_menu = app->admission_form.instance()->findChild<QAction*>("exit_menu");
        QVERIFY(exit_menu != nullptr);
        exit_menu->trigger();
    }

private slots:
    void initTestCase() { install_fonts(); }

    // QtTest runs init and cleanup around every test function and every data row, so each row gets
    // a freshly made program with its windows installed.
    void init() {
        make_program();
        install_windows(*app);
    }

    void cleanup() { destroy_program(); }

    void every_slot_makes_its_window_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<QString>("window_class");
        QTest::newRow("startup_form") << &program::startup_form << "kestrane::startup_form";
        QTest::newRow("admission_form") << &program::admission_form << "kestrane::admission_form";
        QTest::newRow("Good_bye_form") << &program::Good_bye_form << "kestrane::Good_bye_form";
        QTest::newRow("class_rank_help_form") << &program::class_rank_help_form << "kestrane::class_rank_help_form";
        QTest::newRow("SAT_help_form") << &program::SAT_help_form << "kestrane::SAT_help_form";
        QTest::newRow("extracurricular_rank_help_form")
            << &program::extracurricular_rank_help_form << "kestrane::extracurricular_rank_help_form";
        QTest::newRow("about_form") << &program::about_form << "kestrane::about_form";
    }

    void every_slot_makes_its_window() {
        QFETCH(form_slot program::*, slot);
        QFETCH(QString, window_class);
        // Applies the member pointer to the program, so one body loads whichever slot the row
        // names; the class name shows which concrete window it made.
        form* window = ((*app).*slot).Load();
        QVERIFY(window != nullptr);
        QCOMPARE(QString(window->metaObject()->className()), window_class);
    }

    void start_then_quit_answered_no() {
        start_program();
        QPointer<form> main_window = app->admission_form.instance();
        QVERIFY(main_window->isVisible());
        QVERIFY(!app->startup_form.loaded());

        // File > Exit and a close request from the window system ask once each.
        os->answers = {answer_no, answer_no};
        choose_exit();
        // QWidget::close() returns false when the close is refused, so the "no" answer must keep
        // the window open.
        QVERIFY(!main_window->close());
        // Exactly two boxes: one question per quit request, none repeated or skipped.
        QCOMPARE(os->boxes.size(), std::size_t{2});
        for (const auto& box : os->boxes) {
            QCOMPARE(box.prompt, QString("Are You Sure You Want To Quit?"));
            QCOMPARE(box.style, 292);
            QCOMPARE(box.title, QString("Quit?"));
        }
        // The QPointer still matching the slot's instance shows the window was neither destroyed
        // nor replaced.
        QCOMPARE(app->admission_form.instance(), main_window.data());
        QVERIFY(main_window->isVisible());
        QVERIFY(!app->Good_bye_form.loaded());
        QCOMPARE(os->end_program_calls, 0);
    }

    void start_then_quit_answered_yes_then_exit() {
        start_program();
        QPointer<form> main_window = app->admission_form.instance();
        os->answers = {answer_yes};
        choose_exit();
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QVERIFY(!app->admission_form.loaded());
        QVERIFY(app->Good_bye_form.loaded());
        form* goodbye = app->Good_bye_form.instance();
        QVERIFY(goodbye->isVisible());
        // Quitting alone does not end the program; that waits for the goodbye window's button.
        QCOMPARE(os->end_program_calls, 0);
        kestrane::testing::delete_closed_windows();
        // A QPointer becomes null when its object is deleted, so this checks the main window was
        // destroyed, not only hidden.
        QVERIFY(main_window.isNull());

        QTest::mouseClick(goodbye->findChild<QPushButton*>("CONTINUE_COMMAND"), Qt::LeftButton);
        QCOMPARE(os->end_program_calls, 1);
        // Continuing ends the program once and asks no further question.
        QCOMPARE(os->boxes.size(), std::size_t{1});
    }
};

QTEST_MAIN(install_windows_test)
#include "install_windows_test.moc"
