/*
 * Tests the three help windows that install_guidance_windows registers: their text, layout,
 * keyboard behaviour, placement on load, and the cycle of loading, hiding and unloading. Each test
 * reaches a window through its form_slot via slot_of, loads it with Show or Load, and finds the
 * read-only multi_line_box and the OK button by their object names "Text1" and "Command1".
 * Expected texts are kept as lists of lines. Joined with CR LF they must equal the box's text, and
 * one QTextBlock per line is what the box shows. Sizes and places are given in twips and turned
 * into pixels with twips_to_size and twips_rect, or compared with at_twips.
 */
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QtTest/QtTest>

#include "common/fonts.h"
#include "common/twips.h"
#include "guidance_fixture.h"

using namespace kestrane;
using kestrane::testing::at_twips;
using kestrane::testing::delete_closed_windows;
using kestrane::testing::install_guidance_windows;
using kestrane::testing::loaded_windows;

namespace {

// Eight entries, two of them empty. Joined by CR LF with no final line end they make the 610
// characters that texts and close_box_unloads_and_show_loads_anew expect.
const QStringList class_rank_lines = {
    "Case One - Your class rank is available and you're not interested in Princeton",
    "     Fill in your class rank and class size, leave your GPA blank.",
    "",
    "Case Two - Your class rank is available and you ARE interested in Princeton",
    "     Fill in your class rank and class size. Also compute your unweighted GPA for tenth, eleventh, and twelfth "
    "grade.  Use the scale A = 4.0, B = 3.0, etc.",
    "",
    "Case Three - Your school doesn't compute a class rank.",
    "     Leave your class rank and class size blank.  Also, compute your unweighted GPA for ninth, tenth, eleventh, "
    "and twelfth grade.  Use the scale A = 4.0, B = 3.0, etc.",
};

// Four entries. With the trailing CR LF the texts row expects, they make 248 characters.
const QStringList SAT_lines = {
    "Fill in your highest math SAT and your highest verbal SAT - e.g. 600 , 600",
    "",
    "Fill in your top three SATII scores - e.g. 610, 700, 650.  If you haven't taken the SATII tests leave the boxes "
    "blank.  Be aware that many colleges require SATII exams.",
};

// Spacing inside the lines, doubled and trailing spaces included, must match exactly. With a
// trailing CR LF the text comes to 1032 characters.
const QStringList extracurricular_lines = {
    "Your extracurricular rank is a number between one and nine.  Nine is extraordinary, five is average, and one is "
    "very poor.",
    "",
    "Below is the scale used by extremely competitive colleges such as the Ivy League.  If you are applying to less "
    "competitive schools adjust your rank upwards - you're measuring your extracurricular rank against those applying "
    "to the same colleges you are.",
    "",
    "Rank 9 (highest)  Truly extraordinary  accomplishments, overcoming obstacles",
    "Rank 8 Truly extraordinary  accomplishments for hs student ",
    "Rank 7  probably national recognition - national awards",
    "Rank 6   big commitment - with regional/national recognition - e.g. nearly professional musician",
    "Rank 5 (average) quite involved - e.g. cocaptain two sports + Eagle Scout +  chief editor HS paper",
    "Rank 4  good involvement - not much leadership  e.g. member three varsity teams",
    "Rank 3  fair involvement - little leadership\"",
    "Rank 2  low involvement - maybe negative personality traits",
    "Rank 1 (lowest)  very little involvement or negative personality",
};

// Any name other than the first two maps to the extracurricular slot.
form_slot& slot_of(program& app, const QString& window) {
    if (window == "class_rank_help_form") {
        return app.class_rank_help_form;
    }
    if (window == "SAT_help_form") {
        return app.SAT_help_form;
    }
    return app.extracurricular_rank_help_form;
}

// Both lookups go by object name and give null when there is no match. Most callers dereference
// the result directly.
multi_line_box* text_of(form* window) { return window->findChild<multi_line_box*>("Text1"); }
QPushButton* ok_of(form* window) { return window->findChild<QPushButton*>("Command1"); }

// What the box shows: one entry per line of its document.
QStringList shown_lines(const multi_line_box& box) {
    QStringList lines;
    // Each QTextBlock is one paragraph of the document. A text ending in a line end gives an empty
    // last block, which texts expects.
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        lines << block.text();
    }
    return lines;
}

// The loops below visit the windows in this order.
const QStringList windows = {"class_rank_help_form", "SAT_help_form", "extracurricular_rank_help_form"};

}  // namespace

class help_forms_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

private slots:
    void initTestCase() { install_fonts(); }

    // All guidance windows are registered, but none is loaded until a test calls Show or Load.
    void init() {
        make_program();
        install_guidance_windows(*app);
    }

    void cleanup() { destroy_program(); }

    void texts_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("ends_with_line_end");
        QTest::addColumn<int>("length");
        QTest::newRow("class rank") << "class_rank_help_form" << class_rank_lines << false << 610;
        QTest::newRow("SAT") << "SAT_help_form" << SAT_lines << true << 248;
        QTest::newRow("extracurricular") << "extracurricular_rank_help_form" << extracurricular_lines << true << 1032;
    }

    // The window holds its lines joined by CR LF and shows one line per CR LF;
    // a text that ends with a line end shows an empty last line.
    void texts() {
        QFETCH(QString, window);
        QFETCH(QStringList, lines);
        QFETCH(bool, ends_with_line_end);
        QFETCH(int, length);

        form_slot& slot = slot_of(*app, window);
        slot.Show();
        const multi_line_box* box = text_of(slot.instance());
        QVERIFY(box != nullptr);

        // For the SAT row, four lines give three CR LF joins plus the trailing one, so four CR LF
        // pairs in all.
        const QString expected = lines.join("\r\n") + (ends_with_line_end ? "\r\n" : "");
        QCOMPARE(expected.size(), length);
        QCOMPARE(box->text(), expected);
        // Equal counts of "\r\n", '\r' and '\n' mean every line break is a full CR LF pair, with
        // no lone CR or LF.
        QCOMPARE(box->text().count("\r\n"), box->text().count('\r'));
        QCOMPARE(box->text().count("\r\n"), box->text().count('\n'));

        QStringList shown = lines;
        // The trailing line end shows up as one extra empty line after the last entry.
        if (ends_with_line_end) {
            shown << QString();
        }
        QCOMPARE(shown_lines(*box), shown);
    }

    void class_rank_text_is_the_window_value() {
        app->class_rank_help_form.Show();
        auto* window = app->class_rank_help_form.as<class_rank_help_form>();
        QVERIFY(window != nullptr);
        // help_text is the class rank window's own value. The box must show exactly that value,
        // which has no trailing line end.
        QCOMPARE(window->help_text(), class_rank_lines.join("\r\n"));
        QCOMPARE(text_of(window)->text(), window->help_text());
    }

    void definition_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("client");      // twips
        QTest::addColumn<QRect>("text_place");  // twips
        QTest::addColumn<QPoint>("ok_place");   // twips
        QTest::newRow("class rank") << "class_rank_help_form"
                                    << "Class Rank and GPA (Grade Point Average) Help" << QSize(8445, 3615)
                                    << QRect(300, 240, 7815, 2655) << QPoint(4080, 3120);
        QTest::newRow("SAT") << "SAT_help_form"
                             << "SATI and SATII Help" << QSize(8445, 2115) << QRect(360, 240, 7815, 1335)
                             << QPoint(3960, 1680);
        QTest::newRow("extracurricular") << "extracurricular_rank_help_form"
                                         << " Extracurricular Rank Help" << QSize(8445, 5460)
                                         << QRect(315, 360, 7815, 4455) << QPoint(3840, 4950);
    }

    void definition() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QSize, client);
        QFETCH(QRect, text_place);
        QFETCH(QPoint, ok_place);

        form_slot& slot = slot_of(*app, window);
        slot.Show();
        form* shown = slot.instance();
        QCOMPARE(shown->windowTitle(), caption);
        // At the 15 twips per pixel that placement assumes, an 8445-twip wide client area is 563
        // pixels wide.
        const QSize client_pixels = twips_to_size(client.width(), client.height());
        QCOMPARE(shown->size(), client_pixels);
        // Minimum, maximum and current size are all the same, so the window cannot be resized.
        QCOMPARE(shown->minimumSize(), client_pixels);
        QCOMPARE(shown->maximumSize(), client_pixels);
        const Qt::WindowFlags flags = shown->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::FramelessWindowHint));

        multi_line_box* box = text_of(shown);
        QCOMPARE(box->geometry(),
                 twips_rect(text_place.left(), text_place.top(), text_place.width(), text_place.height()));
        QCOMPARE(box->font().family(), window_font("MS Reference Serif", 8.25).family());
        QCOMPARE(box->font().pointSizeF(), 8.25);
        QVERIFY(!box->font().bold());
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Lines wrap at the widget's width on word boundaries. With both scroll bars off, nothing
        // scrolls sideways.
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(box->wordWrapMode(), QTextOption::WordWrap);

        QPushButton* ok = ok_of(shown);
        QCOMPARE(ok->text(), QString("OK"));
        // The button is 750 by 375 twips, 50 by 25 pixels at 15 twips per pixel.
        QCOMPARE(ok->geometry(), twips_rect(ok_place.x(), ok_place.y(), 750, 375));
        // No font was set on the button itself, so it uses the window's default font.
        QVERIFY(!ok->testAttribute(Qt::WA_SetFont));  // the window's default font
        // Neither flag is set, so a key press in the window does not press OK.
        // enter_and_escape_press_nothing relies on this.
        QVERIFY(!ok->autoDefault());
        QVERIFY(!ok->isDefault());
    }

    // The text holds the focus on opening, Tab goes on to "OK"; typing,
    // deleting and pasting change nothing, the caret moves, copying works.
    void text_box_is_read_only_but_selectable() {
        for (const QString& window : windows) {
            form_slot& slot = slot_of(*app, window);
            slot.Show();
            // The window must be active before focusWidget can report the box.
            QVERIFY(QTest::qWaitForWindowActive(slot.instance()));
            multi_line_box* box = text_of(slot.instance());
            QCOMPARE(QApplication::focusWidget(), box);
            const QString before = box->text();

            QTest::keyClicks(box, "typed");
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClick(box, Qt::Key_Return);
            // The clipboard is filled first so that a paste would have something to insert if the
            // box accepted it.
            QApplication::clipboard()->setText("pasted");
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(box->text(), before);
            // Return did not close or hide the window.
            QVERIFY(slot.instance()->isVisible());

            // Ctrl+Home moves to the start and Right moves one step, so a read-only box still
            // moves its caret (to position 1).
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Right);
            QCOMPARE(box->textCursor().position(), 1);
            // Shift+Ctrl+End selects from position 1 to the end, so the copied text is the
            // document's plain text minus its first character.
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(QApplication::clipboard()->text(), box->toPlainText().mid(1));

            // Tab leaves the box rather than being typed into it.
            QTest::keyClick(box, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), ok_of(slot.instance()));
            // The window is unloaded before the next one opens, so each window is activated and
            // takes focus on its own.
            slot.Unload();
        }
    }

    // Neither Enter nor Esc presses "OK"; a click and the space bar do.
    void enter_and_escape_press_nothing() {
        form_slot& slot = app->SAT_help_form;
        slot.Show();
        // A QPointer turns null if the window is deleted, so an unload shows up below instead of
        // leaving a dangling pointer.
        const QPointer<form> shown = slot.instance();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QPushButton* ok = ok_of(shown);
        for (QWidget* target : {static_cast<QWidget*>(text_of(shown)), static_cast<QWidget*>(ok)}) {
            target->setFocus();
            for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                QTest::keyClick(target, key);
                // Closed windows are deleted after every key, so any key that unloaded the window
                // would make the QPointer null at once.
                delete_closed_windows();
                QVERIFY(shown != nullptr && slot.loaded());
                QVERIFY(shown->isVisible());
            }
        }
        // The space bar presses OK. The window is hidden but stays loaded.
        QTest::keyClick(ok, Qt::Key_Space);
        delete_closed_windows();
        QVERIFY(shown != nullptr && slot.loaded());
        QVERIFY(!shown->isVisible());
    }

    void placement_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QSizeF>("screen");  // twips
        QTest::addColumn<double>("offset");  // twips
        // 15360 by 11520 twips is a 1024 by 768 pixel screen at 15 twips per pixel.
        const QSizeF screen(15360, 11520);
        QTest::newRow("class rank 1024x768") << "class_rank_help_form" << screen << 400.0;
        QTest::newRow("SAT 1024x768") << "SAT_help_form" << screen << 500.0;
        QTest::newRow("extracurricular 1024x768") << "extracurricular_rank_help_form" << screen << -200.0;
        // A screen smaller than the window: nothing pulls it back onto it.
        const QSizeF small(6000, 3000);
        QTest::newRow("class rank small") << "class_rank_help_form" << small << 400.0;
        QTest::newRow("extracurricular small") << "extracurricular_rank_help_form" << small << -200.0;
    }

    // Load places the window before it is seen: centred across the screen
    // from its outer size, then moved down by the offset.
    void placement() {
        QFETCH(QString, window);
        QFETCH(QSizeF, screen);
        QFETCH(double, offset);
        // The fake platform reports this screen size in twips.
        os->screen = {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
        form_slot& slot = slot_of(*app, window);
        // Load rather than Show, so the place is checked before the window is ever visible.
        form* loaded = slot.Load();
        QVERIFY(!loaded->isVisible());
        const QSize outer = loaded->outer_size();
        // For example, if the class rank window's outer size were 563 by 241 pixels, left would be
        // (15360 - 8445) / 2 = 3457.5 twips and top would be (11520 - 3615) / 2 + 400 = 4352.5
        // twips.
        const double left = (screen.width() - outer.width() * 15.0) / 2;
        const double top = (screen.height() - outer.height() * 15.0) / 2 + offset;
        // at_twips accepts up to half a pixel of rounding either way.
        QVERIFY2(at_twips(loaded->x(), static_cast<float>(left)), qPrintable(QString::number(loaded->x())));
        QVERIFY2(at_twips(loaded->y(), static_cast<float>(top)), qPrintable(QString::number(loaded->y())));
        // A 6000-twip screen is narrower than the 8445-twip client area, so the centred left edge
        // is negative and stays negative.
        if (screen.width() < 8445) {
            QVERIFY(loaded->x() < 0);
        }
    }

    // A second Show neither loads again nor moves the window; it stays one
    // window.
    void show_twice_gives_one_window() {
        for (const QString& window : windows) {
            form_slot& slot = slot_of(*app, window);
            slot.Show();
            form* first = slot.instance();
            first->move(37, 41);
            slot.Show();
            QCOMPARE(slot.instance(), first);
            QCOMPARE(first->pos(), QPoint(37, 41));
            QVERIFY(first->isVisible());
        }
        // Only the three help windows are loaded; this test opens no main window.
        QCOMPARE(loaded_windows(), 3);
    }

    // "OK" hides the window; the next Show brings it back where it was, with
    // its text, without a new Load.
    void ok_hides_and_show_restores() {
        for (const QString& window : windows) {
            form_slot& slot = slot_of(*app, window);
            slot.Show();
            form* shown = slot.instance();
            shown->move(37, 41);
            const QString text = text_of(shown)->text();

            QTest::mouseClick(ok_of(shown), Qt::LeftButton);
            // Deleting closed windows here shows that OK only hid the window and did not unload
            // it.
            delete_closed_windows();
            QVERIFY(slot.loaded());
            QVERIFY(!shown->isVisible());

            slot.Show();
            QCOMPARE(slot.instance(), shown);
            QVERIFY(shown->isVisible());
            QCOMPARE(shown->pos(), QPoint(37, 41));
            QCOMPARE(text_of(shown)->text(), text);
        }
    }

    // The close box unloads; the next Show loads anew: placed again, and the
    // class rank text holds its eight lines once.
    void close_box_unloads_and_show_loads_anew() {
        for (const QString& window : windows) {
            form_slot& slot = slot_of(*app, window);
            slot.Show();
            // The centred place from the first load is recorded before the window is moved away
            // from it.
            const QPoint centred = slot.instance()->pos();
            const QString text = text_of(slot.instance())->text();
            slot.instance()->move(37, 41);

            // Closed through its window handle, as the window system's close box would do, rather
            // than through Unload.
            slot.instance()->windowHandle()->close();
            delete_closed_windows();
            QVERIFY(!slot.loaded());

            slot.Show();
            QVERIFY(slot.loaded());
            // Back at the centred place rather than (37, 41), which shows that Show loaded a new
            // window and placed it again.
            QCOMPARE(slot.instance()->pos(), centred);
            QCOMPARE(text_of(slot.instance())->text(), text);
        }
        // After loading again, the class rank text is still 610 characters in eight lines, so it
        // was not added a second time.
        QCOMPARE(text_of(app->class_rank_help_form.instance())->text().size(), 610);
        QCOMPARE(shown_lines(*text_of(app->class_rank_help_form.instance())), class_rank_lines);
        QCOMPARE(loaded_windows(), 3);
    }

    void all_three_open_at_once() {
        for (const QString& window : windows) {
            slot_of(*app, window).Show();
        }
        for (const QString& window : windows) {
            QVERIFY(slot_of(*app, window).instance()->isVisible());
        }
        // Three loaded windows: the three help windows open side by side, with no main window.
        QCOMPARE(loaded_windows(), 3);
    }
};

QTEST_MAIN(help_forms_test)
#include "help_forms_test.moc"
