// What every window is built on: Load, Show, Hide and Unload with its cancel
// flag, the close box, placement, and who gets the keyboard when a window goes
// away.
#include "common/form.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

#include "common/program.h"
#include "fake_platform.h"
#include "window_fixture.h"

using namespace kestrane;
using kestrane::testing::delete_closed_windows;

// Counts its Load and Unload events; the test decides what Unload does.
class counting_form : public form {
    Q_OBJECT

public:
    explicit counting_form(platform& os, float offset = -200.0F) : os_(os), offset_(offset) { setFixedSize(300, 200); }

    int loads = 0;
    int unloads = 0;
    std::function<void(std::int16_t&)> when_unloaded;

protected:
    void on_load() override {
        ++loads;
        center_on_screen(os_, offset_);
    }
    void on_unload(std::int16_t& cancel) override {
        ++unloads;
        if (when_unloaded) {
            when_unloaded(cancel);
        }
    }

private:
    platform& os_;
    float offset_;
};

class form_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

    int made = 0;

    counting_form* window() const { return app->about_form.as<counting_form>(); }

private slots:
    void init() {
        make_program();
        made = 0;
        app->about_form.set_factory([this] {
            ++made;
            return new counting_form(*os);
        });
    }

    void cleanup() { destroy_program(); }

    void load_runs_the_handler_once_and_keeps_the_window_hidden() {
        form* loaded = app->about_form.Load();
        QVERIFY(loaded != nullptr);
        QCOMPARE(window()->loads, 1);
        QVERIFY(!loaded->isVisible());
        QCOMPARE(app->about_form.Load(), loaded);
        app->about_form.Show();
        QVERIFY(loaded->isVisible());
        QCOMPARE(window()->loads, 1);
        QCOMPARE(made, 1);
    }

    void show_on_a_loaded_window_raises_no_load_and_keeps_its_place_data() {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("hidden") << false;
        QTest::newRow("minimised by the user") << true;
    }

    void show_on_a_loaded_window_raises_no_load_and_keeps_its_place() {
        QFETCH(bool, minimised);
        app->about_form.Show();
        counting_form* shown = window();
        shown->move(40, 50);
        if (minimised) {
            shown->showMinimized();
            QVERIFY(shown->isMinimized());
        } else {
            app->about_form.Hide();
            QVERIFY(!shown->isVisible());
        }
        QVERIFY(app->about_form.loaded());
        app->about_form.Show();
        QCOMPARE(window(), shown);
        QVERIFY(shown->isVisible());
        QVERIFY(!shown->isMinimized());
        QCOMPARE(shown->loads, 1);
        QCOMPARE(shown->pos(), QPoint(40, 50));
    }

    void unload_with_cancel_keeps_the_window() {
        app->about_form.Show();
        QPointer<counting_form> kept = window();
        kept->when_unloaded = [](std::int16_t& cancel) { cancel = -1; };
        QVERIFY(!app->about_form.Unload());
        delete_closed_windows();
        QVERIFY(!kept.isNull());
        QVERIFY(kept->isVisible());
        QVERIFY(app->about_form.loaded());
        QCOMPARE(kept->unloads, 1);
    }

    void unload_destroys_the_window_and_the_next_show_loads_anew() {
        app->about_form.Show();
        QPointer<counting_form> first = window();
        QVERIFY(app->about_form.Unload());
        QVERIFY(!app->about_form.loaded());
        QVERIFY(!first->isVisible());
        delete_closed_windows();
        QVERIFY(first.isNull());

        app->about_form.Show();
        QCOMPARE(made, 2);
        QCOMPARE(window()->loads, 1);
        QVERIFY(window()->isVisible());
    }

    // The close box raises the same Unload event, cancel flag included.
    void the_close_box_runs_unload() {
        app->about_form.Show();
        counting_form* shown = window();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        int requests = 0;
        shown->when_unloaded = [&requests](std::int16_t& cancel) {
            ++requests;
            if (requests == 1) {
                cancel = -1;
            }
        };
        // Through the window system, as the window manager's close box does.
        shown->windowHandle()->close();
        QCOMPARE(requests, 1);
        QVERIFY(app->about_form.loaded());
        QVERIFY(shown->isVisible());

        shown->windowHandle()->close();
        QCOMPARE(requests, 2);
        QVERIFY(!app->about_form.loaded());
    }

    // A handler may unload its own window and go on to its end.
    void a_handler_unloads_its_own_window_and_goes_on() {
        app->about_form.Show();
        QPointer<counting_form> shown = window();
        auto* button = new QPushButton("OK", shown);
        bool went_on = false;
        QObject::connect(button, &QPushButton::clicked, shown, [this, button, &went_on] {
            app->about_form.Unload();
            button->setText("still here");
            went_on = true;
        });
        button->click();
        QVERIFY(went_on);
        QVERIFY(!app->about_form.loaded());
        delete_closed_windows();
        QVERIFY(shown.isNull());
    }

    void unload_of_a_hidden_window_runs_its_handler() {
        app->about_form.Load();
        QPointer<counting_form> hidden = window();
        QVERIFY(app->about_form.Unload());
        QCOMPARE(hidden->unloads, 1);
        delete_closed_windows();
        QVERIFY(hidden.isNull());

        // Shown once, then hidden: the same.
        app->about_form.Show();
        hidden = window();
        app->about_form.Hide();
        QVERIFY(app->about_form.Unload());
        QCOMPARE(hidden->unloads, 1);
        QVERIFY(!app->about_form.loaded());
    }

    // Once the program ends its windows close without their Unload events and
    // nothing more is shown; a program made afterwards starts afresh.
    void the_end_belongs_to_its_program() {
        app->about_form.Show();
        QPointer<counting_form> shown = window();
        app->end_program();
        QCOMPARE(os->end_program_calls, 1);
        QVERIFY(shown->close());
        QCOMPARE(shown->unloads, 0);
        app->SAT_help_form.set_factory([this] { return new counting_form(*os); });
        app->SAT_help_form.Show();
        QVERIFY(!app->SAT_help_form.instance()->isVisible());

        destroy_program();
        init();
        app->about_form.Show();
        counting_form* next = window();
        QVERIFY(next->isVisible());
        QVERIFY(app->about_form.Unload());
        QCOMPARE(next->unloads, 1);
    }

    void unload_of_a_window_not_loaded_does_nothing() {
        QVERIFY(app->about_form.Unload());
        QCOMPARE(made, 0);
    }

    void placement_data() {
        QTest::addColumn<float>("offset");
        QTest::addColumn<QPoint>("place");
        // Screen 15360 x 11520 twips, window 4500 x 3000 twips: left 5430 twips
        // (362 px), top 4260 twips plus the offset.
        QTest::newRow("-200") << -200.0F << QPoint(362, 271);  // 4060 twips
        QTest::newRow("+400") << 400.0F << QPoint(362, 311);   // 4660 twips
        QTest::newRow("+500") << 500.0F << QPoint(362, 317);   // 4760 twips
    }

    void placement() {
        QFETCH(float, offset);
        QFETCH(QPoint, place);
        app->class_rank_help_form.set_factory([this, offset] { return new counting_form(*os, offset); });
        form* loaded = app->class_rank_help_form.Load();
        QCOMPARE(loaded->pos(), place);
        // A window system that does not move the window into a frame of its
        // own leaves it there once shown.
        app->class_rank_help_form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(loaded));
        QCOMPARE(loaded->pos(), place);
    }

    // Nothing is clamped to the screen: a window larger than the screen
    // starts above and left of it.
    void placement_is_not_clamped() {
        os->screen = {3000.0F, 1500.0F};  // 200 x 100 pixels
        app->about_form.Load();
        QCOMPARE(window()->pos(), QPoint(-50, -63));  // -750 and -950 twips
    }

    // The window shown or activated last before the one that goes away gets
    // the keyboard.
    void the_keyboard_goes_back_to_the_window_before() {
        app->about_form.Show();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        app->SAT_help_form.set_factory([this] { return new counting_form(*os); });
        app->SAT_help_form.Show();
        form* help = app->SAT_help_form.instance();
        QVERIFY(QTest::qWaitForWindowActive(help));

        app->SAT_help_form.Hide();
        QVERIFY(QTest::qWaitForWindowActive(window()));

        app->SAT_help_form.Show();
        QVERIFY(QTest::qWaitForWindowActive(help));
        app->SAT_help_form.Unload();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
};

QTEST_MAIN(form_test)
#include "form_test.moc"
