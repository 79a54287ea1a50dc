// The main window on a real X display with a window manager (openbox): where
// it lands once framed, its taskbar hint, who has the keyboard, a profile
// typed and submitted with real key presses and a mouse click, pastes from
// selections that another program offers or nobody owns, help windows that
// the user minimised, and the titles of the message boxes.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>

#include "common/fonts.h"
#include "common/program.h"
#include "common/qt_platform.h"
#include "common/twips.h"
#include "estimator/admission_form.h"
#include "guidance/help_forms.h"
#include "window_fixture.h"

using namespace kestrane;
using kestrane::testing::box_text;
using kestrane::testing::editable_boxes;
using kestrane::testing::set_box_text;

Q_DECLARE_METATYPE(form_slot program::*)

namespace {

QString xprop(const QStringList& arguments) {
    QProcess tool;
    tool.start("xprop", arguments);
    tool.waitForFinished();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// What xprop says of one property of a window.
QString window_property(WId window, const char* property) { return xprop({"-id", QString::number(window), property}); }

void xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start("xdotool", arguments);
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), 0);
}

const char* selection_name(QClipboard::Mode mode) { return mode == QClipboard::Selection ? "primary" : "clipboard"; }

// Whether any X client offers the selection, as another program sees it.
bool selection_owned(QClipboard::Mode mode) {
    QProcess xclip;
    xclip.start("xclip", {"-o", "-selection", selection_name(mode), "-t", "TARGETS"});
    return xclip.waitForFinished() && xclip.exitCode() == 0;
}

// Another program offering a text in the selection until it is destroyed;
// then nobody owns the selection.
class offer_from_another_program {
public:
    offer_from_another_program(QClipboard::Mode mode, const QByteArray& text) {
        xclip_.start("xclip", {"-quiet", "-selection", selection_name(mode)});
        xclip_.write(text);
        xclip_.closeWriteChannel();
    }
    ~offer_from_another_program() {
        xclip_.kill();
        xclip_.waitForFinished();
    }
    offer_from_another_program(const offer_from_another_program&) = delete;
    offer_from_another_program& operator=(const offer_from_another_program&) = delete;

private:
    QProcess xclip_;
};

// Pastes into a box with Ctrl+V, Shift+Insert or a middle click right of the
// text on its first line, where the caret goes.
void paste_into(QWidget* box, const QString& way) {
    box->setFocus();
    if (way == "Ctrl+V") {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    } else if (way == "Shift+Insert") {
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        auto* multi = qobject_cast<QPlainTextEdit*>(box);
        QWidget* target = multi != nullptr ? multi->viewport() : box;
        QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(target->width() - 4, 6));
    }
}

QClipboard::Mode pasted_from(const QString& way) {
    return way == "middle click" ? QClipboard::Selection : QClipboard::Clipboard;
}

// Moves the real mouse to a point on the screen and clicks there. A move
// with --sync to where the pointer already is would wait for a motion that
// never comes.
void click_at(QPoint point) {
    if (QCursor::pos() == point) {
        xdotool({"click", "1"});
    } else {
        xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    }
}

// Presses a button or chooses an item of the Help menu of the main window
// with the mouse.
void press(const admission_form& window, const QString& control) {
    if (const auto* button = window.findChild<QPushButton*>(control)) {
        click_at(button->mapToGlobal(button->rect().center()));
        return;
    }
    const auto* bar = window.findChild<QMenuBar*>();
    auto* menu = window.findChild<QMenu*>("help_menu");
    click_at(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    QTRY_VERIFY(menu->isVisible());
    const auto* item = window.findChild<QAction*>(control);
    QVERIFY(item != nullptr);
    click_at(menu->mapToGlobal(menu->actionGeometry(const_cast<QAction*>(item)).center()));
}

// The window the window manager has stacked above every other.
QString topmost_window() {
    const QString stacking = xprop({"-root", "_NET_CLIENT_LIST_STACKING"});
    return stacking.section(QLatin1Char(' '), -1);
}

// The window that has the X server's keyboard focus: where a key pressed now
// goes, whatever Qt has been told so far.
WId keyboard_focus() {
    QProcess tool;
    tool.start("xdotool", {"getwindowfocus"});
    tool.waitForFinished();
    return tool.readAllStandardOutput().trimmed().toULongLong();
}

QString hexadecimal(WId window) { return QStringLiteral("0x%1").arg(window, 0, 16); }

// A plain decorated window that stands in for a help window.
class plain_window : public form {
    Q_OBJECT

public:
    plain_window() { setFixedSize(200, 100); }
};

// Where the X server has a window's client area on the screen.
QRect client_place(WId window) {
    QProcess info;
    info.start("xwininfo", {"-id", QString::number(window)});
    info.waitForFinished();
    const QString shown = QString::fromUtf8(info.readAllStandardOutput());
    const auto value = [&shown](const char* name) {
        return QRegularExpression(QStringLiteral("%1: *(-?\\d+)").arg(name)).match(shown).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

// The title bar of a window as the window manager has drawn it on the
// screen, above the client area by the frame's extents; null while the
// window has no frame.
QImage title_bar(WId window) {
    const QStringList extents = window_property(window, "_NET_FRAME_EXTENTS").section('=', 1).split(',');
    if (extents.size() != 4 || extents[2].toInt() <= 0) {
        return {};
    }
    const int left = extents[0].toInt();
    const int right = extents[1].toInt();
    const int top = extents[2].toInt();
    const QRect client = client_place(window);
    const QString place = QStringLiteral("%1x%2+%3+%4")
                              .arg(client.width() + left + right)
                              .arg(top)
                              .arg(client.left() - left)
                              .arg(client.top() - top);
    QProcess import;
    import.start("import", {"-window", "root", "-crop", place, "png:-"});
    import.waitForFinished();
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// The width of the title that a title bar shows: the widest run of columns
// holding white, gaps narrower than 8 columns included. The window icon and
// the buttons are runs of their own unless the title runs into them.
int title_width(const QImage& bar) {
    int widest = 0;
    int start = -1;
    int last = -1;
    for (int x = 0; x < bar.width(); ++x) {
        bool white = false;
        for (int y = 0; y < bar.height() && !white; ++y) {
            const QColor pixel = bar.pixelColor(x, y);
            white = pixel.red() > 235 && pixel.green() > 235 && pixel.blue() > 235;
        }
        if (!white) {
            continue;
        }
        if (start < 0 || x - last >= 8) {
            start = x;
        }
        last = x;
        widest = std::max(widest, last - start + 1);
    }
    return widest;
}

// Waits until a shown window is active and framed, and its title bar has
// shown the same title width twice in a row or shows the expected one.
int shown_title_width(const QWidget& window, int expected = -1) {
    const QDeadlineTimer deadline(10000);
    int width = -1;
    while (!deadline.hasExpired()) {
        QTest::qWait(20);
        if (!window.isActiveWindow()) {
            continue;
        }
        const QImage bar = title_bar(window.winId());
        if (bar.isNull()) {
            continue;
        }
        const int previous = std::exchange(width, title_width(bar));
        if (width == expected || (expected < 0 && width > 0 && width == previous)) {
            break;
        }
    }
    return width;
}

// Answers each message box from the keyboard as a person would, once the box
// has the keyboard: with Space and Enter in turn. Keeps the titles it saw.
class box_answerer : public QObject {
public:
    box_answerer() {
        connect(&poll_, &QTimer::timeout, this, &box_answerer::look);
        poll_.start(20);
    }

    QStringList titles;

private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == answered_ || !box->isActiveWindow()) {
            return;
        }
        answered_ = box;
        titles << box->windowTitle();
        xdotool({"key", titles.size() % 2 == 1 ? "space" : "Return"});
    }

    QTimer poll_;
    QPointer<QMessageBox> answered_;
};

}  // namespace

class x11_window_test : public QObject, private kestrane::testing::program_fixture<qt_platform> {
    Q_OBJECT

    int help_windows_made = 0;

    admission_form* main_window() const { return app->admission_form.as<admission_form>(); }

    admission_form* open_main_window() {
        app->admission_form.Load();
        app->admission_form.Show();
        admission_form* window = main_window();
        if (!QTest::qWaitForWindowActive(window)) {
            return nullptr;
        }
        return window;
    }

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
        app->admission_form.set_factory([this] { return new admission_form(*app); });
        app->about_form.set_factory([] { return new plain_window; });
        help_windows_made = 0;
        app->class_rank_help_form.set_factory([this] {
            ++help_windows_made;
            return new class_rank_help_form(*app);
        });
        app->SAT_help_form.set_factory([this] {
            ++help_windows_made;
            return new SAT_help_form(*app);
        });
        app->extracurricular_rank_help_form.set_factory([this] {
            ++help_windows_made;
            return new extracurricular_rank_help_form(*app);
        });
    }

    void cleanup() { destroy_program(); }

    // Centred across the screen by its outer size, frame and title bar
    // included, and 200 twips (13.33 pixels) above the middle.
    void the_framed_window_is_centred() {
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        QTRY_VERIFY(window->frameGeometry().height() > window->height());
        const auto centred = [window] {
            const QRect frame = window->frameGeometry();
            const double left = (1024.0 - frame.width()) / 2.0;
            const double top = (768.0 - frame.height()) / 2.0 - 200.0 / 15.0;
            return std::abs(frame.left() - left) <= 1.0 && std::abs(frame.top() - top) <= 1.0;
        };
        QTRY_VERIFY2(centred(), qPrintable(QString("frame at %1,%2 size %3x%4")
                                               .arg(window->frameGeometry().left())
                                               .arg(window->frameGeometry().top())
                                               .arg(window->frameGeometry().width())
                                               .arg(window->frameGeometry().height())));
        // Where the X server has the client area: inside that frame.
        QCOMPARE(client_place(window->winId()).topLeft(), window->geometry().topLeft());
    }

    void placed_again_once_framed_data() {
        QTest::addColumn<QPoint>("moved_by");
        QTest::addColumn<bool>("placed_again");
        QTest::newRow("where it was placed") << QPoint(0, 0) << true;
        QTest::newRow("a pixel off, as a fractional scale rounds it") << QPoint(1, -1) << true;
        QTest::newRow("moved elsewhere") << QPoint(40, 2) << false;
    }

    // Placed before it had a frame, a window is placed once more by its
    // framed outer size, also when its place reads back a pixel off; one
    // moved elsewhere before the window manager framed it stays there.
    void placed_again_once_framed() {
        QFETCH(QPoint, moved_by);
        QFETCH(bool, placed_again);
        QPoint moved_to;
        app->about_form.set_factory([this, moved_by, &moved_to] {
            auto* window = new kestrane::testing::stand_in_window;
            window->setFixedSize(300, 200);
            window->when_loaded = [this, window, moved_by, &moved_to] {
                window->center_on_screen(*os, -200.0F);
                moved_to = window->pos() + moved_by;
                window->move(moved_to);
            };
            return window;
        });
        app->about_form.Show();
        form* window = app->about_form.instance();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTRY_VERIFY(window->frameGeometry().height() > window->height());
        const auto where = [window] {
            const QRect frame = window->frameGeometry();
            return QStringLiteral("frame %1 x %2 at %3,%4")
                .arg(frame.width())
                .arg(frame.height())
                .arg(frame.left())
                .arg(frame.top());
        };
        if (placed_again) {
            // (1024 - 302) / 2 and (768 - outer height) / 2 - 200 / 15.
            const auto centred = [window] {
                const QRect frame = window->frameGeometry();
                const double left = (1024.0 - frame.width()) / 2.0;
                const double top = (768.0 - frame.height()) / 2.0 - 200.0 / 15.0;
                return std::abs(frame.left() - left) <= 1.0 && std::abs(frame.top() - top) <= 1.0;
            };
            QTRY_VERIFY2(centred(), qPrintable(where()));
        } else {
            QTest::qWait(300);
            QVERIFY2(window->frameGeometry().topLeft() == moved_to, qPrintable(where()));
        }
    }

    void the_window_manager_sees_the_definition() {
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        const WId id = window->winId();
        QVERIFY(window_property(id, "_NET_WM_NAME").endsWith("= \" Kestrane\""));
        QVERIFY(window_property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
        const QString actions = window_property(id, "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(actions.contains("_NET_WM_ACTION_MINIMIZE"), qPrintable(actions));
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), qPrintable(actions));
        QVERIFY2(!actions.contains("_NET_WM_ACTION_MAXIMIZE"), qPrintable(actions));
        QVERIFY2(!actions.contains("_NET_WM_ACTION_RESIZE"), qPrintable(actions));

        // The window manager drops the state of a hidden window; shown again,
        // the window still has no taskbar entry.
        app->admission_form.Hide();
        QTest::qWait(100);
        app->admission_form.Show();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(window_property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));

        // Another window keeps its taskbar entry.
        app->about_form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(app->about_form.instance()));
        QVERIFY(!window_property(app->about_form.instance()->winId(), "_NET_WM_STATE").contains("SKIP_TASKBAR"));
    }

    // Openbox hands the keyboard to no window without a taskbar entry; the
    // main window gets it back from a help window and from a message box.
    void the_keyboard_comes_back_to_the_main_window() {
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        QCOMPARE(QApplication::focusWidget(), window->findChild<QLineEdit*>("Text1"));

        app->about_form.Show();
        QVERIFY(QTest::qWaitForWindowActive(app->about_form.instance()));
        app->about_form.Hide();
        QVERIFY(QTest::qWaitForWindowActive(window));

        app->about_form.Show();
        QVERIFY(QTest::qWaitForWindowActive(app->about_form.instance()));
        app->about_form.Unload();
        QVERIFY(QTest::qWaitForWindowActive(window));

        bool answered = false;
        QTimer::singleShot(300, [&answered] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->button(QMessageBox::Ok)->click();
                answered = true;
            }
        });
        os->show_message_box("A message", style_ok, "Title");
        QVERIFY(answered);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(QApplication::focusWidget(), window->findChild<QLineEdit*>("Text1"));
    }

    void the_keyboard_stays_on_submit_form_data() {
        QTest::addColumn<QStringList>("profile");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("one box") << QStringList{"Text4=600"} << QStringList{"Your verbal SAT score is out of range"};
        QTest::newRow("two boxes") << QStringList{}
                                   << QStringList{"Your math SAT score is out of range",
                                                  "Your verbal SAT score is out of range"};
        QTest::newRow("four boxes") << QStringList{"Text1=10", "Text21=4.5"}
                                    << QStringList{"You omitted your class size", "Your GPA is over the maximum",
                                                   "Your math SAT score is out of range",
                                                   "Your verbal SAT score is out of range"};
    }

    // However many boxes a press of "Submit Form" shows, the main window has
    // the keyboard again afterwards, on "Submit Form", so that Space presses
    // it once more.
    void the_keyboard_stays_on_submit_form() {
        QFETCH(QStringList, profile);
        QFETCH(QStringList, titles);
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        for (const QString& entry : std::as_const(profile)) {
            window->findChild<QLineEdit*>(entry.section('=', 0, 0))->setText(entry.section('=', 1));
        }
        auto* submit = window->findChild<QPushButton*>("Command1");
        submit->setFocus();
        box_answerer answerer;

        // Generous waits: each box is answered by another program, and a
        // loaded machine (the sanitizer build) runs it slowly.
        constexpr int patience = 30000;
        xdotool({"key", "space"});
        QTRY_COMPARE_WITH_TIMEOUT(answerer.titles, titles, patience);
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow() && keyboard_focus() == window->winId(), patience);
        QCOMPARE(QApplication::focusWidget(), submit);

        xdotool({"key", "space"});
        QTRY_COMPARE_WITH_TIMEOUT(answerer.titles, titles + titles, patience);
        QTRY_VERIFY_WITH_TIMEOUT(window->isActiveWindow() && keyboard_focus() == window->winId(), patience);
        QCOMPARE(QApplication::focusWidget(), submit);
    }

    // Typed with the keyboard and submitted with the mouse, through the X
    // server as a person would.
    void a_typed_profile_gives_results() {
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        // Class rank 10 of 200, SAT 700 and 680, extracurricular rank 6.
        xdotool({"type", "--delay", "20", "10\t200\t\t700\t680\t\t\t\t6"});
        auto* Text12 = window->findChild<QLineEdit*>("Text12");
        QTRY_COMPARE(Text12->text(), QString("6"));
        QCOMPARE(window->findChild<QLineEdit*>("Text1")->text(), QString("10"));
        QCOMPARE(window->findChild<QLineEdit*>("Text5")->text(), QString("680"));

        press(*window, "Command1");

        auto* Text13 = window->findChild<QPlainTextEdit*>("Text13");
        QTRY_COMPARE(Text13->document()->blockCount(), 154);
        QVERIFY(!window->findChild<QLineEdit*>("Text3")->text().isEmpty());
        QVERIFY(!window->findChild<QPlainTextEdit*>("Text10")->toPlainText().isEmpty());
    }

    void pasting_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Ctrl+V") << "Ctrl+V";
        QTest::newRow("Shift+Insert") << "Shift+Insert";
        QTest::newRow("middle click") << "middle click";
    }

    // With nobody owning the selection a paste leaves every box as it was
    // (Qt 6.4 crashed in the multi-line boxes); text that another program
    // offers is pasted.
    void pasting() {
        QFETCH(QString, way);
        if (QStandardPaths::findExecutable("xclip").isEmpty()) {
            QSKIP("needs xclip");
        }
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        const QClipboard::Mode mode = pasted_from(way);
        // Qt gives up the selection if it holds it.
        QGuiApplication::clipboard()->clear(mode);
        QTRY_VERIFY(!selection_owned(mode));
        for (const char* name : editable_boxes) {
            QWidget* box = window->findChild<QWidget*>(name);
            set_box_text(box, "kept");
            paste_into(box, way);
            QVERIFY2(box_text(box) == "kept", name);
        }

        const offer_from_another_program offer(mode, "9");
        QTRY_COMPARE(QGuiApplication::clipboard()->text(mode), QString("9"));
        for (const char* name : editable_boxes) {
            QWidget* box = window->findChild<QWidget*>(name);
            set_box_text(box, "kept");
            paste_into(box, way);
            QVERIFY2(box_text(box) == "kept9", qPrintable(QString("%1: %2").arg(name, box_text(box))));
        }
    }

    void a_paste_past_the_limit_is_refused_data() { pasting_data(); }

    // A box takes up to 100,000 characters: another program's text one
    // character too long for a box holding "kept" is refused whole in every
    // box, and one character shorter is pasted whole.
    void a_paste_past_the_limit_is_refused() {
        QFETCH(QString, way);
        if (QStandardPaths::findExecutable("xclip").isEmpty()) {
            QSKIP("needs xclip");
        }
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        const QClipboard::Mode mode = pasted_from(way);
        constexpr int limit = 100000;
        const QByteArray digits = QByteArray("9 ").repeated(limit / 2);
        {
            const offer_from_another_program offer(mode, digits.left(limit - 3));
            QTRY_COMPARE(QGuiApplication::clipboard()->text(mode).size(), limit - 3);
            for (const char* name : editable_boxes) {
                QWidget* box = window->findChild<QWidget*>(name);
                set_box_text(box, "kept");
                QSignalSpy refusals(box, SIGNAL(refused()));
                paste_into(box, way);
                QVERIFY2(box_text(box) == "kept", name);
                QCOMPARE(refusals.size(), 1);
            }
        }
        const offer_from_another_program offer(mode, digits.left(limit - 4));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(mode).size(), limit - 4);
        for (const char* name : {"Text1", "Text13"}) {
            QWidget* box = window->findChild<QWidget*>(name);
            set_box_text(box, "kept");
            paste_into(box, way);
            QCOMPARE(box_text(box).size(), limit);
            QVERIFY2(box_text(box) == "kept" + QString::fromLatin1(digits.left(limit - 4)), name);
        }
    }

    void every_message_box_shows_its_whole_title_data() {
        QTest::addColumn<QString>("title");
        for (const char* title : {
                 // "Submit Form"
                 "You omitted your class size",
                 "Your GPA is over the maximum",
                 "Your math SAT score is out of range",
                 "Your verbal SAT score is out of range",
                 "You omitted your extracurricular rank",
                 "Your class rank is out of range",
                 "Your class size is out of range",
                 "Your class size is zero",
                 "Your GPA is out of range",
                 "Your SATII scores are out of range",
                 "Your extracurricular rank is out of range",
                 // the splash window, the quit question and printing
                 "Please Change Screen Resolution",
                 "Quit?",
                 "Printing failed",
                 // the Help menu
                 "Primary, Saftey, and Reach Schools help",
                 "How to improve your admissions chances",
                 "Most Selective Colleges Help",
             }) {
            QTest::newRow(title) << QString(title);
        }
    }

    // Openbox cuts a title that does not fit its title bar. With a short
    // prompt and no icon a box is as narrow as it gets; its title bar still
    // shows the title as wide as a window with room to spare does. The box
    // opens over that window, as boxes open over the main window.
    void every_message_box_shows_its_whole_title() {
        QFETCH(QString, title);
        QWidget roomy;
        roomy.setWindowTitle(title);
        roomy.setFixedSize(900, 40);
        roomy.show();
        QVERIFY(QTest::qWaitForWindowActive(&roomy));
        const int whole = shown_title_width(roomy);
        QVERIFY(whole > 0);

        int shown = -1;
        QTimer::singleShot(0, [&shown, whole] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
                    shown = shown_title_width(*box, whole);
                    box->button(QMessageBox::Ok)->click();
                }
            }
        });
        os->show_message_box("Please reenter\r", style_ok, title);
        QCOMPARE(shown, whole);
    }

    void a_minimised_help_window_comes_back_data() {
        QTest::addColumn<form_slot program::*>("slot");
        QTest::addColumn<QString>("opener");
        QTest::newRow("class rank help, Help button") << &program::class_rank_help_form << "Command3";
        QTest::newRow("class rank help, Help menu") << &program::class_rank_help_form << "class_menu";
        QTest::newRow("SAT help, Help button") << &program::SAT_help_form << "Command4";
        QTest::newRow("SAT help, Help menu") << &program::SAT_help_form << "sat_menu";
        QTest::newRow("extracurricular help, Help button") << &program::extracurricular_rank_help_form << "Command2";
        QTest::newRow("extracurricular help, Help menu") << &program::extracurricular_rank_help_form << "extra_menu";
    }

    // Openbox gives a help window a minimise button whatever the window asks.
    // Its opener brings a minimised help window back where it was and in
    // front, without loading it again.
    void a_minimised_help_window_comes_back() {
        QFETCH(form_slot program::*, slot);
        QFETCH(QString, opener);
        admission_form* window = open_main_window();
        QVERIFY(window != nullptr);
        form_slot& help = (*app).*slot;
        press(*window, opener);
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY(help.loaded());
        QPointer<form> shown = help.instance();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        const WId id = shown->winId();
        // Placed once more when framed; from then on it stays.
        QTRY_VERIFY(shown->frameGeometry() != shown->geometry());
        const QPoint place = shown->geometry().topLeft();

        xdotool({"windowminimize", "--sync", QString::number(id)});
        QTRY_VERIFY(window_property(id, "WM_STATE").contains("window state: Iconic"));

        press(*window, opener);
        if (QTest::currentTestFailed()) {
            return;
        }
        QTRY_VERIFY2(window_property(id, "WM_STATE").contains("window state: Normal"),
                     qPrintable(window_property(id, "WM_STATE")));
        QVERIFY(!window_property(id, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QCOMPARE(topmost_window(), hexadecimal(id));
        QCOMPARE(shown->geometry().topLeft(), place);
        QCOMPARE(help.instance(), shown.data());
        QCOMPARE(help_windows_made, 1);
    }
};

QTEST_MAIN(x11_window_test)
#include "x11_window_test.moc"
