// The main window's Help items and "Help" buttons open the guidance windows
// and boxes, the main window stays usable beside them, and opening and
// closing them again and again keeps no memory.
#include <malloc.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QtTest>
#include <functional>

#include "common/fonts.h"
#include "common/twips.h"
#include "estimator/admission_form.h"
#include "guidance/guidance_messages.h"
#include "guidance_fixture.h"

using namespace kestrane;
using kestrane::testing::delete_closed_windows;
using kestrane::testing::fake_platform;
using kestrane::testing::install_guidance_windows;
using kestrane::testing::loaded_windows;

namespace {

form_slot& slot_of(program& app, const QString& window) {
    if (window == "class_rank_help_form") {
        return app.class_rank_help_form;
    }
    if (window == "SAT_help_form") {
        return app.SAT_help_form;
    }
    if (window == "extracurricular_rank_help_form") {
        return app.extracurricular_rank_help_form;
    }
    return app.about_form;
}

using handler = void (*)(platform&);

}  // namespace

Q_DECLARE_METATYPE(handler)

class guidance_openers_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

public:
    // Before the QApplication exists, as in the program.
    static void initMain() { use_whole_device_pixels(); }

private slots:
    void initTestCase() { install_fonts(); }

    void init() {
        make_program();
        install_guidance_windows(*app);
        app->admission_form.set_factory([this] { return new admission_form(*app); });
        app->admission_form.Show();
        main_ = app->admission_form.instance();
        QVERIFY(main_ != nullptr);
    }

    void cleanup() { destroy_program(); }

    void help_topics_data() {
        QTest::addColumn<QString>("menu_item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("class rank") << "class_menu"
                                    << "Command3"
                                    << "class_rank_help_form";
        QTest::newRow("SAT") << "sat_menu"
                             << "Command4"
                             << "SAT_help_form";
        QTest::newRow("extracurricular") << "extra_menu"
                                         << "Command2"
                                         << "extracurricular_rank_help_form";
    }

    // The Help item and the "Help" button of one topic, in either order, give
    // one window; the second brings it back without moving it.
    void help_topics() {
        QFETCH(QString, menu_item);
        QFETCH(QString, button);
        QFETCH(QString, window);
        form_slot& slot = slot_of(*app, window);
        auto* item = main_->findChild<QAction*>(menu_item);
        auto* help = main_->findChild<QPushButton*>(button);
        QVERIFY(item != nullptr);
        QVERIFY(help != nullptr);

        const std::function<void()> openers[] = {[item] { item->trigger(); },
                                                 [help] { QTest::mouseClick(help, Qt::LeftButton); }};
        for (const bool menu_first : {true, false}) {
            (menu_first ? openers[0] : openers[1])();
            QVERIFY(slot.loaded());
            form* shown = slot.instance();
            QVERIFY(shown->isVisible());
            shown->move(37, 41);

            (menu_first ? openers[1] : openers[0])();
            QCOMPARE(slot.instance(), shown);
            QCOMPARE(shown->pos(), QPoint(37, 41));
            QVERIFY(shown->isVisible());
            QCOMPARE(loaded_windows(), 2);

            QVERIFY(slot.Unload());
            delete_closed_windows();
        }
    }

    // All three help windows and the about window open beside the main
    // window, which still takes input.
    void all_open_beside_a_usable_main_window() {
        for (const char* item : {"class_menu", "sat_menu", "extra_menu", "about_menu"}) {
            main_->findChild<QAction*>(item)->trigger();
        }
        for (const QString window :
             {"class_rank_help_form", "SAT_help_form", "extracurricular_rank_help_form", "about_form"}) {
            QVERIFY2(slot_of(*app, window).loaded(), qPrintable(window));
            QVERIFY(slot_of(*app, window).instance()->isVisible());
        }
        QCOMPARE(loaded_windows(), 5);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        QVERIFY(main_->isVisible());
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        auto* class_rank = main_->findChild<QLineEdit*>("Text1");
        QVERIFY(class_rank != nullptr);
        class_rank->setFocus();
        QTest::keyClicks(class_rank, "12");
        QCOMPARE(class_rank->text(), QString("12"));
    }

    void opening_and_closing_keeps_no_memory_data() {
        QTest::addColumn<QString>("menu_item");
        QTest::addColumn<QString>("window");
        QTest::newRow("about") << "about_menu"
                               << "about_form";
        QTest::newRow("class rank help") << "class_menu"
                                         << "class_rank_help_form";
    }

    // A window opened and closed a thousand times leaves the heap as it was.
    // On X11 each window hands its icon to the window manager, and an icon
    // read anew for every window kept 5 to 7 KB each time. Qt's own caches on
    // X11 rise and fall by up to some 250 KB, hence the margin.
    void opening_and_closing_keeps_no_memory() {
        QFETCH(QString, menu_item);
        QFETCH(QString, window);
        auto* item = main_->findChild<QAction*>(menu_item);
        QVERIFY(item != nullptr);
        form_slot& slot = slot_of(*app, window);
        // The events are handled as in the running program; left waiting,
        // they would fill the heap themselves.
        const auto open_and_close = [item, &slot](int times) {
            for (int time = 0; time < times; ++time) {
                item->trigger();
                QCoreApplication::processEvents();
                slot.Unload();
                QCoreApplication::processEvents();
                delete_closed_windows();
            }
        };
        // Fonts, styles and caches fill on the first openings.
        open_and_close(100);
        const std::size_t before = mallinfo2().uordblks;
        if (before == 0) {
            QSKIP("the heap is not the C library's (sanitizer build)");
        }
        open_and_close(1000);
        const std::size_t after = mallinfo2().uordblks;
        const std::size_t growth = after > before ? after - before : 0;
        QVERIFY2(growth < 1024 * 1024, qPrintable(QString("the heap grew by %1 bytes").arg(growth)));
        QVERIFY(!slot.loaded());
    }

    void guidance_items_data() {
        QTest::addColumn<QString>("menu_item");
        QTest::addColumn<handler>("show");
        QTest::newRow("primary") << "primary_menu" << handler(&show_primary_guidance);
        QTest::newRow("best tips") << "best_menu" << handler(&show_best_tips);
        QTest::newRow("selective") << "selective_menu" << handler(&show_selective_guidance);
    }

    // Each guidance item shows its one box and nothing else happens.
    void guidance_items() {
        QFETCH(QString, menu_item);
        QFETCH(handler, show);
        fake_platform expected;
        expected.answers = {answer_ok};
        show(expected);

        os->answers = {answer_ok};
        main_->findChild<QAction*>(menu_item)->trigger();
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].title, expected.boxes.at(0).title);
        QCOMPARE(os->boxes[0].style, expected.boxes.at(0).style);
        QCOMPARE(os->boxes[0].prompt, expected.boxes.at(0).prompt);
        QCOMPARE(os->end_program_calls, 0);
        QVERIFY(main_->isVisible());
        QCOMPARE(loaded_windows(), 1);
    }

private:
    form* main_ = nullptr;
};

QTEST_MAIN(guidance_openers_test)
#include "guidance_openers_test.moc"
