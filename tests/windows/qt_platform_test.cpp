// The Qt platform: message boxes as the styles ask, the screen in twips,
// text measured in the substituted fonts, printing without a print server, and
// the end of the program (run in a child process, since it ends it).
#include "common/qt_platform.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "common/fonts.h"
#include "common/program.h"
#include "guidance/guidance_messages.h"
#include "window_fixture.h"

using namespace kestrane;

namespace {

// What a shown message box looked like.
struct seen_box {
    // What on_next_box read from a message box before letting its answer close it; the tests
    // compare these fields after show_message_box returns.
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Names from button_text, sorted after reading so the comparison does not depend on the order
    // the box lays its buttons out in.
    QStringList buttons;
    // Stays empty when the box has no default button.
    QString default_button;
    QSize size;
    QSize label_size;
    // The height the label's text needs at the label's own width, from heightForWidth; a smaller
    // label_size height would cut off lines.
    int label_height_needed = 0;
};

// Names a button by its standard role rather than its shown caption; any role other than OK, Yes
// or No reads as "other".
QString button_text(QMessageBox* box, QAbstractButton* button) {
    switch (box->standardButton(button)) {
        case QMessageBox::Ok:
            return "OK";
        case QMessageBox::Yes:
            return "Yes";
        case QMessageBox::No:
            return "No";
        default:
            return "other";
    }
}

// Waits for the next modal box, notes what it shows and lets answer close it.
void on_next_box(seen_box& seen, std::function<void(QMessageBox*)> answer) {
    // The timer is made on the heap and deletes itself once it has seen a box, because the caller
    // then blocks inside the box's modal loop, long after this function has returned.
    auto* poll = new QTimer;
    // seen is captured by reference, so the caller's seen_box must outlive the box; answer is
    // captured by value.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick before the box exists or is shown does nothing, and the 20 ms poll tries again.
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        // Stopping first keeps a later tick from handling the same box a second time while answer
        // runs.
        poll->stop();
        poll->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons.append(button_text(box, button));
        }
        seen.buttons.sort();
        if (box->defaultButton() != nullptr) {
            seen.default_button = button_text(box, box->defaultButton());
        }
        seen.size = box->size();
        // The label is found by its object name; if none matches, label_size and
        // label_height_needed stay at zero.
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.label_size = label->size();
            seen.label_height_needed = label->heightForWidth(label->width());
        }
        // The answer runs last, after every field is read, since it closes the box.
        answer(box);
    });
    poll->start(20);
}

// A window of the child process that says when its handlers run.
class talking_form : public form {
    Q_OBJECT

public:
    // Run from on_load when set; the "load" case of the child ends the program through it from
    // inside a Load handler.
    std::function<void()> when_loaded;

protected:
    void on_load() override {
        if (when_loaded) {
            when_loaded();
        }
    }
    // Prints a marker so the parent can see an Unload handler ran; neither child test expects it
    // in the output.
    void on_unload(std::int16_t&) override { std::puts("unload ran"); }
};

// The child process: ends the program before the event loop runs, from a
// Load handler, or from a timer inside it. Prints what must not happen.
int end_program_child(int argc, char** argv, const QByteArray& when) {
    // The child builds its own application and program, so ending the program ends only this
    // process, not the test runner.
    QApplication application(argc, argv);
    qt_platform os;
    program app(os);
    // The about and SAT help windows are talking_forms so an Unload of either would print; the SAT
    // help window is loaded but never shown, so a hidden window is among those that must close.
    app.about_form.set_factory([] { return new talking_form; });
    app.SAT_help_form.set_factory([] { return new talking_form; });
    app.SAT_help_form.Load();  // loaded and hidden
    // In the "load" case end_program runs inside Load before exec; the parent expects no output at
    // all, so neither the handler, nor Load, nor exec, nor the window count may go on after it.
    if (when == "load") {
        app.startup_form.set_factory([&app] {
            auto* window = new talking_form;
            window->when_loaded = [&app] {
                app.end_program();
                std::puts("handler went on");
            };
            return window;
        });
        app.startup_form.Load();
        app.startup_form.Show();
        std::puts("load returned");
    } else {
        // Otherwise a zero-delay timer ends the program once exec runs, and the 200 ms timer
        // prints only if events are still handled after that.
        app.about_form.Show();
        QTimer::singleShot(0, [&app] { app.end_program(); });
        QTimer::singleShot(200, [] { std::puts("event after the end"); });
    }
    // Flushed before exec so anything already printed reaches the parent however the process ends.
    std::fflush(stdout);
    const int status = QApplication::exec();
    // Counts top-level windows still visible after exec returns; the "loop" case expects 0.
    int visible = 0;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        visible += window->isVisible() ? 1 : 0;
    }
    std::printf("visible windows: %d\n", visible);
    return status;
}

}  // namespace

class qt_platform_test : public QObject {
    Q_OBJECT

    std::unique_ptr<qt_platform> os;

    struct child_result {
        // Stays -1 when the child was killed at the deadline or did not exit normally.
        int status = -1;
        QString output;
    };

    // Runs this same executable again with KESTRANE_END_PROGRAM set, which main routes to
    // end_program_child; the offscreen platform lets the child make windows without a display.
    static child_result run_child(const QString& when) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KESTRANE_END_PROGRAM", when);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        // Ten seconds bound a child that never leaves its loop; it is killed and reported as
        // status -1 with no output.
        if (!child.waitForFinished(10000)) {
            child.kill();
            return {};
        }
        return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1,
                QString::fromUtf8(child.readAllStandardOutput())};
    }

private slots:
    void initTestCase() { install_fonts(); }

    void init() { os = std::make_unique<qt_platform>(); }

    void cleanup() {
        // The platform is reset before the check, so every test starts with a new one and ends
        // with no windows left.
        os.reset();
        kestrane::testing::expect_no_windows_left();
    }

    void message_box_styles_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("preselected");
        // Buttons are listed sorted, as on_next_box records them, with the one Enter presses; 292
        // has the same buttons as 52 but preselects No.
        QTest::newRow("0") << 0 << int(QMessageBox::NoIcon) << QStringList{"OK"} << "OK";
        QTest::newRow("64") << 64 << int(QMessageBox::Information) << QStringList{"OK"} << "OK";
        QTest::newRow("52") << 52 << int(QMessageBox::Warning) << QStringList{"No", "Yes"} << "Yes";
        QTest::newRow("292") << 292 << int(QMessageBox::Question) << QStringList{"No", "Yes"} << "No";
    }

    void message_box_styles() {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, preselected);
        seen_box seen;
        // Enter presses the preselected button.
        on_next_box(seen, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        // show_message_box blocks in the box's modal loop; the timer set up just before reads the
        // box and presses Enter.
        const int answer = os->show_message_box("Go on?", style, "The title");
        QCOMPARE(seen.title, QString("The title"));
        QCOMPARE(seen.text, QString("Go on?"));
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(seen.default_button, preselected);
        // The returned answer must be the preselected button's: with style 292, Enter gives
        // answer_no.
        QCOMPARE(answer, preselected == "OK" ? answer_ok : preselected == "Yes" ? answer_yes : answer_no);
    }

    void message_box_answers_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes clicked") << 292 << "Yes" << answer_yes;
        QTest::newRow("No clicked") << 52 << "No" << answer_no;
        // Escape and closing the window give No for a Yes/No box and OK for a box with only OK.
        QTest::newRow("Yes/No, Esc") << 52 << "Esc" << answer_no;
        QTest::newRow("Yes/No, closed") << 52 << "close" << answer_no;
        QTest::newRow("OK clicked") << 0 << "OK" << answer_ok;
        QTest::newRow("OK, Esc") << 64 << "Esc" << answer_ok;
        QTest::newRow("OK, closed") << 0 << "close" << answer_ok;
    }

    void message_box_answers() {
        QFETCH(int, style);
        QFETCH(QString, action);
        QFETCH(int, answer);
        seen_box seen;
        on_next_box(seen, [action](QMessageBox* box) {
            if (action == "Esc") {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (action == "close") {
                box->close();
            } else {
                // Clicks the button whose role name equals the action.
                for (QAbstractButton* button : box->buttons()) {
                    if (button_text(box, button) == action) {
                        button->click();
                    }
                }
            }
        });
        QCOMPARE(os->show_message_box("Question", style, "Title"), answer);
    }

    // A carriage return alone, or with its line feed, breaks the line; a
    // long paragraph wraps and shows whole.
    void message_box_text() {
        seen_box seen;
        on_next_box(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        // Each lone \r and each \r\n becomes one \n: the double \r gives an empty line and the
        // trailing \r a final newline.
        os->show_message_box("one\rtwo\r\rfour\r\nfive\r", style_ok, "Lines");
        QCOMPARE(seen.text, QString("one\ntwo\n\nfour\nfive\n"));

        // A paragraph of more than 1000 characters without \r, so the box must show it unchanged.
        const QString paragraph = primary_help_text();
        QVERIFY(paragraph.size() > 1000);
        QVERIFY(!paragraph.contains('\r'));
        on_next_box(seen, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
        os->show_message_box(paragraph, style_ok_information, "Long");
        QCOMPARE(seen.text, paragraph);
        // The box must fit on the screen even with the whole paragraph in it.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        QVERIFY(seen.size.width() <= screen.width());
        QVERIFY(seen.size.height() <= screen.height());
        QVERIFY2(
            seen.label_size.height() >= seen.label_height_needed,
            qPrintable(QString("label %1 high, needs %2").arg(seen.label_size.height()).arg(seen.label_height_needed)));
        // A label more than three lines tall shows the paragraph was wrapped rather than laid out
        // on one line.
        QVERIFY(seen.label_height_needed > 3 * QFontMetrics(QApplication::font()).height());
    }

    void the_screen_in_twips() {
        const QSize pixels = QGuiApplication::primaryScreen()->size();
        const twips_size screen = os->screen_size();
        // Fifteen twips per pixel: a 1920 by 1080 screen reads as 28800 by 16200.
        QCOMPARE(screen.width, static_cast<float>(pixels.width() * 15));
        QCOMPARE(screen.height, static_cast<float>(pixels.height() * 15));
    }

    // The small-fonts test text in the default window font measures about
    // 59 pixels at 96 dots per inch, well under the 70 that means large fonts.
    void text_width_in_the_default_window_font() {
        // The widths checked below hold only at 96 dots per inch, so the test requires it.
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
        const float width = os->text_width("test font length", default_window_font());
        QVERIFY2(width > 57.0F && width < 61.0F, qPrintable(QString::number(width)));
        // Arial at the same 8.25 points measures wider, so the 57 to 61 band tells the default
        // font apart from it.
        QVERIFY(os->text_width("test font length", window_font("Arial", 8.25)) > 61.0F);
    }

    void fonts_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("drawn_in");
        // After install_fonts, QFontInfo reports the family each requested one is actually drawn
        // in.
        QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                       << "Liberation Sans Narrow";
        QTest::newRow("Arial") << "Arial"
                               << "Liberation Sans";
        QTest::newRow("Comic Sans MS") << "Comic Sans MS"
                                       << "Comic Neue";
        QTest::newRow("MS Reference Serif") << "MS Reference Serif"
                                            << "Liberation Serif";
    }

    void fonts() {
        QFETCH(QString, family);
        QFETCH(QString, drawn_in);
        // The third argument asks for bold; size and weight must survive the substitution.
        const QFont font = window_font(qPrintable(family), 9.75, true);
        QCOMPARE(font.pointSizeF(), 9.75);
        QVERIFY(font.bold());
        QCOMPARE(QFontInfo(font).family(), drawn_in);
    }

    void the_application_font_is_the_default_window_font() {
        // The application font must match window_font for MS Sans Serif at 8.25 points, in family,
        // size and the family it is drawn in.
        QCOMPARE(QApplication::font().family(), window_font("MS Sans Serif", 8.25).family());
        QCOMPARE(QApplication::font().pointSizeF(), 8.25);
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString("Liberation Sans Narrow"));
    }

    // With no print server to reach: one message per job, saying so. The
    // print system is loaded by the first print, not before.
    void printing_without_a_print_server() {
        // Reads this process's memory map to tell whether libcups has been loaded yet.
        const auto cups_loaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libcups.so");
        };
        QVERIFY(!cups_loaded());
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // A socket nobody listens on; this is the process's first print, so
        // libcups reads it.
        qputenv("CUPS_SERVER", folder.filePath("cups.sock").toUtf8());
        // Two jobs: each shows exactly one box at its first print_line, and the rest of that job
        // shows none.
        for (int job = 0; job < 2; ++job) {
            int boxes = 0;
            seen_box seen;
            on_next_box(seen, [&boxes](QMessageBox* box) {
                ++boxes;
                box->button(QMessageBox::Ok)->click();
            });
            // The box is shown and answered before print_line returns, so boxes is already 1 here.
            os->print_line("Primary Schools");
            QCOMPARE(boxes, 1);
            QCOMPARE(seen.title, QString("Printing failed"));
            QCOMPARE(seen.text, QString("The print server could not be reached. Nothing was printed."));
            QCOMPARE(seen.icon, QMessageBox::NoIcon);
            QCOMPARE(seen.buttons, QStringList{"OK"});
            // The rest of the job shows nothing more.
            os->print_empty_line();
            os->print_line("a\r\nb");
            os->EndDoc();
            QCOMPARE(boxes, 1);
        }
        // The first print of the process loaded libcups.
        QVERIFY(cups_loaded());
    }

    void ending_before_the_event_loop() {
        const child_result result = run_child("load");
        // Status 0 and empty output: nothing ran after end_program, not even the window count.
        QCOMPARE(result.status, 0);
        QCOMPARE(result.output, QString());
    }

    // Every window closes, hidden ones included, without its Unload event;
    // the program leaves the loop with status 0 and handles nothing more.
    void ending_inside_the_event_loop() {
        const child_result result = run_child("loop");
        QCOMPARE(result.status, 0);
        // Only the window count is printed: no Unload marker, no handler marker and no timer
        // marker.
        QCOMPARE(result.output, QString("visible windows: 0\n"));
    }
};

int main(int argc, char** argv) {
    // A set KESTRANE_END_PROGRAM makes this process the child of run_child rather than the test
    // runner.
    const QByteArray when = qgetenv("KESTRANE_END_PROGRAM");
    if (!when.isEmpty()) {
        return end_program_child(argc, argv, when);
    }
    // QTEST_MAIN is not used because main must choose between child and test runner before any
    // application exists.
    QApplication application(argc, argv);
    qt_platform_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "qt_platform_test.moc"
