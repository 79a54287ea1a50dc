// The splash window: its layout, the large-fonts warning and the three ticks
// that hand over to the main window.
#include "shell/startup_form.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>
#include <optional>

#include "common/fonts.h"
#include "common/program.h"
#include "fake_platform.h"
#include "window_fixture.h"

using namespace kestrane;
using kestrane::testing::stand_in_window;

namespace {

const QString warning_prompt =
    "Kestrane requires small fonts (the default windows setting) to display properly.\r"
    "\r"
    "To change your fonts:\r"
    "1.  Right click anywhere on your Desktop\r"
    "2.  Select Properties\r"
    "3.  Click on Settings\r"
    "4.  click on the advanced button\r"
    "5. Select small fonts\r"
    "\r"
    "Click on yes if you'd like to continue the game anyway\r"
    "Click on no if you'd like to exit the game and adjust your screen settings";

}  // namespace

class startup_form_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

    int interval_ms = 1000;
    int main_window_loads = 0;
    bool splash_loaded_during_main_load = false;
    std::function<void()> when_main_window_loads;

    startup_form* splash() const { return app->startup_form.as<startup_form>(); }
    QTimer* timer() const { return splash()->findChild<QTimer*>("Timer1"); }

private slots:
    void initTestCase() { install_fonts(); }

    void init() {
        make_program();
        interval_ms = 1000;
        main_window_loads = 0;
        splash_loaded_during_main_load = false;
        when_main_window_loads = nullptr;
        app->startup_form.set_factory([this] { return new startup_form(*app, interval_ms); });
        app->admission_form.set_factory([this] {
            auto* window = new stand_in_window;
            window->setObjectName("admission_form");
            window->when_loaded = [this] {
                ++main_window_loads;
                splash_loaded_during_main_load = app->startup_form.loaded();
                if (when_main_window_loads) {
                    when_main_window_loads();
                }
            };
            return window;
        });
    }

    void cleanup() { destroy_program(); }

    void window_definition() {
        app->startup_form.Show();
        startup_form* window = splash();
        QVERIFY(window != nullptr);
        QCOMPARE(window->size(), QSize(536, 284));
        QCOMPARE(window->minimumSize(), window->maximumSize());
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(window->windowType(), Qt::SplashScreen);
        QVERIFY(window->windowTitle().isEmpty());
        QCOMPARE(timer()->interval(), 1000);

        // Placed from its outer size: (15360 - 8040) / 2 and (11520 - 4260) / 2 - 200 twips.
        QCOMPARE(window->pos(), QPoint(244, 229));

        auto* font_test_label = window->findChild<QLabel*>("font_test_label");
        QVERIFY(font_test_label != nullptr);
        QVERIFY(!font_test_label->isVisible());
        QCOMPARE(font_test_label->text(), QString("test font length"));
        QCOMPARE(font_test_label->pos(), QPoint(24, 24));
        QCOMPARE(font_test_label->font(), default_window_font());
        QCOMPARE(font_test_label->width(), font_test_label->sizeHint().width());

        // What the Load handler measured is that label's caption in that font.
        QCOMPARE(os->measured.size(), std::size_t{1});
        QCOMPARE(os->measured[0].text, QString("test font length"));
        QCOMPARE(os->measured[0].font, default_window_font());
    }

    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("text");
        const int left = Qt::AlignLeft | Qt::AlignTop;
        const int centred = Qt::AlignHCenter | Qt::AlignTop;
        QTest::newRow("maker heading") << "Label4" << QRect(64, 40, 449, 33) << 15.75 << false << left
                                       << "Velquist Software's";
        QTest::newRow("title") << "Label1" << QRect(24, 65, 489, 65) << 26.25 << false << centred << "Kestrane";
        QTest::newRow("version") << "Label5" << QRect(72, 152, 225, 17) << 9.75 << true << left << "Version 1.6";
        QTest::newRow("maker name") << "Label6" << QRect(72, 184, 201, 17) << 9.75 << true << left
                                    << "Velquist Software";
    }

    void labels() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(int, alignment);
        QFETCH(QString, text);
        app->startup_form.Show();
        auto* label = splash()->findChild<QLabel*>(name);
        QVERIFY(label != nullptr);
        QVERIFY(label->isVisible());
        QCOMPARE(label->geometry(), place);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->font().family(), window_font("Comic Sans MS", points).family());
        QCOMPARE(label->font().pointSizeF(), points);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(int(label->alignment()), alignment);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QVERIFY(!label->autoFillBackground());
        QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // The chalkboard fills the window; the labels stand on the board, so the
    // frame above them and the ledge below show the picture as it is.
    void picture_drawn_unscaled() {
        app->startup_form.Show();
        const QImage shown = splash()->grab().toImage();
        const QImage bitmap(":/kestrane/splash_bitmap.bmp");
        QCOMPARE(shown.size(), bitmap.size());
        for (int row : {0, 10, 23, 250, 283}) {
            QCOMPARE(kestrane::testing::differing_pixels(shown, bitmap, row), 0);
        }
    }

    // Ticks one and two change nothing; the third unloads the splash window,
    // then loads and shows the main window; the splash window and its timer
    // are gone, so no fourth tick can follow.
    void third_tick_opens_main_window() {
        app->startup_form.Show();
        QPointer<startup_form> window = splash();
        timer()->stop();

        for (int tick = 1; tick <= 2; ++tick) {
            window->Timer1_Timer();
            QVERIFY(app->startup_form.loaded());
            QVERIFY(window->isVisible());
            QVERIFY(!app->admission_form.loaded());
        }
        window->Timer1_Timer();
        QVERIFY(!app->startup_form.loaded());
        QCOMPARE(main_window_loads, 1);
        QVERIFY(!splash_loaded_during_main_load);
        QVERIFY(app->admission_form.loaded());
        QVERIFY(app->admission_form.instance()->isVisible());

        kestrane::testing::delete_closed_windows();
        QVERIFY(window.isNull());
        QVERIFY(os->boxes.empty());
        QCOMPARE(os->end_program_calls, 0);
    }

    void timer_hands_over_on_a_running_event_loop() {
        interval_ms = 20;
        // Load, then show, as the program's start does; the spy is there
        // before the first tick can come.
        app->startup_form.Load();
        QPointer<startup_form> window = splash();
        QSignalSpy ticks(timer(), &QTimer::timeout);
        app->startup_form.Show();
        QVERIFY(window->isVisible());

        QTRY_VERIFY(app->admission_form.loaded());
        QVERIFY(app->admission_form.instance()->isVisible());
        QCOMPARE(ticks.count(), 3);
        QTRY_VERIFY(window.isNull());
        QCOMPARE(main_window_loads, 1);
    }

    void large_fonts_test_data() {
        QTest::addColumn<float>("width");
        QTest::addColumn<bool>("warned");
        QTest::newRow("narrow") << 59.1F << false;
        QTest::newRow("exactly 70") << 70.0F << false;
        QTest::newRow("just over 70") << 70.01F << true;
        QTest::newRow("71") << 71.0F << true;
    }

    void large_fonts_test() {
        QFETCH(float, width);
        QFETCH(bool, warned);
        os->width = width;
        if (warned) {
            os->answers = {answer_yes};
        }
        app->startup_form.Show();
        QCOMPARE(os->boxes.size(), std::size_t{warned ? 1U : 0U});
        if (warned) {
            QCOMPARE(os->boxes[0].prompt, warning_prompt);
            QCOMPARE(os->boxes[0].prompt.count('\r'), 10);
            QVERIFY(!os->boxes[0].prompt.contains('\n'));
            QCOMPARE(os->boxes[0].style, 52);
            QCOMPARE(os->boxes[0].title, QString("Please Change Screen Resolution"));
        }
        QVERIFY(splash()->isVisible());
        QCOMPARE(os->end_program_calls, 0);
    }

    // While the warning is open the timer keeps running inside the box's
    // event loop; those ticks do not count, and the splash window shows only
    // after the answer, for three ticks from then on.
    void answer_yes_shows_splash_after_the_warning() {
        interval_ms = 20;
        os->width = 75.2F;
        os->answers = {answer_yes};
        bool hidden_while_asked = false;
        std::optional<QSignalSpy> ticks_after_answer;
        os->while_box_open = [&](const kestrane::testing::recorded_box&) {
            startup_form* window = splash();
            hidden_while_asked = window != nullptr && !window->isVisible();
            QSignalSpy ticks(timer(), &QTimer::timeout);
            QTRY_VERIFY(ticks.count() >= 4);
            QVERIFY(app->startup_form.loaded());
            QVERIFY(!app->admission_form.loaded());
            ticks_after_answer.emplace(timer(), &QTimer::timeout);
        };
        int ticks_before_main_window = -1;
        when_main_window_loads = [&] { ticks_before_main_window = int(ticks_after_answer->count()); };
        app->startup_form.Show();
        QVERIFY(hidden_while_asked);
        QVERIFY(splash()->isVisible());

        QTRY_VERIFY(app->admission_form.loaded());
        // A spy sees each tick after the splash window has handled it.
        QCOMPARE(ticks_before_main_window, 2);
        QCOMPARE(os->end_program_calls, 0);
    }

    void answer_no_ends_the_program() {
        interval_ms = 20;
        os->width = 71.0F;
        os->answers = {answer_no};
        // The program's start loads the window and shows it only if the Load
        // handler did not end the program.
        startup_form* window = qobject_cast<startup_form*>(app->startup_form.Load());
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->end_program_calls, 1);
        QVERIFY(!window->isVisible());

        // Nothing of the window runs after the program's end.
        QSignalSpy ticks(timer(), &QTimer::timeout);
        QTRY_VERIFY(ticks.count() >= 4);
        QVERIFY(!app->admission_form.loaded());
        QCOMPARE(os->end_program_calls, 1);
    }

    void clicks_do_nothing() {
        app->startup_form.Show();
        startup_form* window = splash();
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
        for (const char* name : {"Label4", "Label1", "Label5", "Label6"}) {
            QTest::mouseClick(window, Qt::LeftButton, {}, window->findChild<QLabel*>(name)->geometry().center());
        }
        QVERIFY(app->startup_form.loaded());
        QVERIFY(window->isVisible());
        QVERIFY(!app->admission_form.loaded());
        QVERIFY(os->boxes.empty());
    }

    // The window offers no way to close it; a close request from the window
    // system leaves it up, and the third tick still opens the main window.
    void close_request_before_third_tick_is_refused() {
        app->startup_form.Show();
        startup_form* window = splash();
        timer()->stop();
        window->Timer1_Timer();
        QVERIFY(!window->close());
        QVERIFY(app->startup_form.loaded());
        QVERIFY(window->isVisible());
        window->Timer1_Timer();
        window->Timer1_Timer();
        QVERIFY(!app->startup_form.loaded());
        QVERIFY(app->admission_form.loaded());
    }
};

QTEST_MAIN(startup_form_test)
#include "startup_form_test.moc"
