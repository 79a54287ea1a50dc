// The main window on a real X display with a window manager (openbox): where
// it lands once framed, its taskbar hint, who has the keyboard, and a profile
// typed and submitted with real key presses and a mouse click, and pastes
// from selections that another program offers or nobody owns.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <cmath>

#include "common/fonts.h"
#include "common/program.h"
#include "common/qt_platform.h"
#include "estimator/admission_form.h"
#include "window_fixture.h"

using namespace kestrane;
using kestrane::testing::box_text;
using kestrane::testing::editable_boxes;
using kestrane::testing::set_box_text;

namespace {

// What xprop says of one property of a window.
QString window_property(WId window, const char* property) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window), property});
    xprop.waitForFinished();
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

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

// A plain decorated window that stands in for a help window.
class plain_window : public form {
    Q_OBJECT

public:
    plain_window() { setFixedSize(200, 100); }
};

}  // namespace

class x11_window_test : public QObject, private kestrane::testing::program_fixture<qt_platform> {
    Q_OBJECT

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
        QProcess info;
        info.start("xwininfo", {"-id", QString::number(window->winId())});
        QVERIFY(info.waitForFinished());
        const QString shown = QString::fromUtf8(info.readAllStandardOutput());
        const QPoint client = window->geometry().topLeft();
        QVERIFY2(shown.contains(QString("Absolute upper-left X:  %1\n").arg(client.x())), qPrintable(shown));
        QVERIFY2(shown.contains(QString("Absolute upper-left Y:  %1\n").arg(client.y())), qPrintable(shown));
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

        auto* submit = window->findChild<QPushButton*>("Command1");
        const QPoint middle = submit->mapToGlobal(submit->rect().center());
        xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y()), "click", "1"});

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
        const QClipboard::Mode mode = way == "middle click" ? QClipboard::Selection : QClipboard::Clipboard;
        const auto paste_into = [&way](QWidget* box) {
            box->setFocus();
            if (way == "Ctrl+V") {
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else if (way == "Shift+Insert") {
                QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                // Right of the text on its first line, where the caret goes.
                auto* multi = qobject_cast<QPlainTextEdit*>(box);
                QWidget* target = multi != nullptr ? multi->viewport() : box;
                QTest::mouseClick(target, Qt::MiddleButton, {}, QPoint(target->width() - 4, 6));
            }
        };
        // Qt gives up the selection if it holds it.
        QGuiApplication::clipboard()->clear(mode);
        QTRY_VERIFY(!selection_owned(mode));
        for (const char* name : editable_boxes) {
            QWidget* box = window->findChild<QWidget*>(name);
            set_box_text(box, "kept");
            paste_into(box);
            QVERIFY2(box_text(box) == "kept", name);
        }

        const offer_from_another_program offer(mode, "9");
        QTRY_COMPARE(QGuiApplication::clipboard()->text(mode), QString("9"));
        for (const char* name : editable_boxes) {
            QWidget* box = window->findChild<QWidget*>(name);
            set_box_text(box, "kept");
            paste_into(box);
            QVERIFY2(box_text(box) == "kept9", qPrintable(QString("%1: %2").arg(name, box_text(box))));
        }
    }
};

QTEST_MAIN(x11_window_test)
#include "x11_window_test.moc"
