// The main window: its definition, the binding of "Submit Form" to the
// computation, the category selector, the two print commands and what its
// menus and buttons open.
#include "estimator/admission_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <variant>

#include "common/fonts.h"
#include "common/program.h"
#include "estimator/submit_form.h"
#include "fake_platform.h"
#include "guidance/guidance_messages.h"
#include "window_fixture.h"

using namespace kestrane;
using kestrane::testing::box_text;
using kestrane::testing::editable_boxes;
using kestrane::testing::print_call;
using kestrane::testing::recorded_box;
using kestrane::testing::set_box_text;
using kestrane::testing::stand_in_window;

namespace {

// The texts of the nine profile boxes and the two check boxes.
struct profile_entry {
    // Each field holds the text for the box of the same name; a default entry leaves every box and
    // both checks empty.
    QString Text1, Text2, Text21, Text4, Text5, Text6, Text7, Text8, Text12;
    bool Check2 = false;
    bool Check1 = false;
};

// Checked becomes 1 and clear becomes 0, the values submit_form reads as set and clear.
student_profile as_profile(const profile_entry& entry) {
    return {entry.Text1.toStdString(), entry.Text2.toStdString(), entry.Text21.toStdString(),
            entry.Text4.toStdString(), entry.Text5.toStdString(), entry.Text6.toStdString(),
            entry.Text7.toStdString(), entry.Text8.toStdString(), entry.Text12.toStdString(),
            entry.Check2 ? 1 : 0,      entry.Check1 ? 1 : 0};
}

// Rank 10 of 200, SAT 700 and 680, extracurricular rank 6: every band holds
// colleges.
const profile_entry passing{"10", "200", "", "700", "680", "", "", "", "6"};
// The same without an extracurricular rank: the notice, then 5.
const profile_entry passing_without_rank{"10", "200", "", "700", "680", "", "", "", ""};

// What the computation gives for a profile, to hold the window against.
struct expected_results {
    QString Text3, Text9, Text13, primary, safety, reach;
};

// Runs submit_form directly on the entry and keeps the texts it would set and the band lists it
// would store; messages and menu items are ignored, so a failing entry leaves every field empty.
expected_results results_of(const profile_entry& entry) {
    expected_results results;
    for (const submit_effect& effect : submit_form(as_profile(entry))) {
        if (const auto* set = std::get_if<effect::set_text>(&effect)) {
            const QString text = QString::fromStdString(set->text);
            // Picked by control, so the Text12 value set for an empty extracurricular rank is not
            // kept.
            if (set->control == effect::text_control::Text3) results.Text3 = text;
            if (set->control == effect::text_control::Text9) results.Text9 = text;
            if (set->control == effect::text_control::Text13) results.Text13 = text;
        } else if (const auto* lists = std::get_if<effect::store_lists>(&effect)) {
            results.primary = QString::fromStdString(lists->primary);
            results.safety = QString::fromStdString(lists->safety);
            results.reach = QString::fromStdString(lists->reach);
        }
    }
    return results;
}

// The nine profile boxes and what each holds.
const std::pair<const char*, QString profile_entry::*> profile_boxes[] = {
    {"Text1", &profile_entry::Text1}, {"Text2", &profile_entry::Text2}, {"Text21", &profile_entry::Text21},
    {"Text4", &profile_entry::Text4}, {"Text5", &profile_entry::Text5}, {"Text6", &profile_entry::Text6},
    {"Text7", &profile_entry::Text7}, {"Text8", &profile_entry::Text8}, {"Text12", &profile_entry::Text12},
};

// The most characters a box takes from the user.
constexpr int limit = 100000;

// A text of that many characters: the digit and blanks in turn, which lay out
// quickly in the multi-line boxes too.
QString entry_of(int length, QChar digit) { return QString(digit).append(' ').repeated(length / 2 + 1).left(length); }

// Expected print calls: a line with its text, an empty line, and the end of the document.
print_call line(const QString& text) { return {print_call::kind::line, text}; }
print_call empty_line() { return {print_call::kind::empty_line, {}}; }
print_call end_doc() { return {print_call::kind::end_doc, {}}; }

}  // namespace

Q_DECLARE_METATYPE(profile_entry)

class admission_form_test : public QObject, private kestrane::testing::program_fixture<> {
    Q_OBJECT

    admission_form* window = nullptr;

    // Looks a child up by object name and type; a miss is logged with the name before the null
    // pointer fails the test.
    template <typename control>
    control* find(const char* name) const {
        auto* found = window->findChild<control*>(name);
        if (found == nullptr) {
            qWarning("no control %s", name);
        }
        return found;
    }
    QLineEdit* box(const char* name) const { return find<QLineEdit>(name); }
    // Text13 holds the all-schools list and Text10 the list of the chosen category.
    multi_line_box* Text13() const { return find<multi_line_box>("Text13"); }
    multi_line_box* Text10() const { return find<multi_line_box>("Text10"); }
    QAction* item(const char* name) const { return find<QAction>(name); }

    // The three category buttons share the name Option1 and differ by their index property; the
    // result is null when no button has the index.
    QRadioButton* Option1(int index) const {
        for (QRadioButton* option : window->findChildren<QRadioButton*>("Option1")) {
            if (option->property("index").toInt() == index) {
                return option;
            }
        }
        return nullptr;
    }

    // Every box and both checks are written each time, so nothing from an earlier fill or press
    // survives into the entry.
    void fill(const profile_entry& entry) const {
        box("Text1")->setText(entry.Text1);
        box("Text2")->setText(entry.Text2);
        box("Text21")->setText(entry.Text21);
        box("Text4")->setText(entry.Text4);
        box("Text5")->setText(entry.Text5);
        box("Text6")->setText(entry.Text6);
        box("Text7")->setText(entry.Text7);
        box("Text8")->setText(entry.Text8);
        box("Text12")->setText(entry.Text12);
        find<QCheckBox>("Check2")->setChecked(entry.Check2);
        find<QCheckBox>("Check1")->setChecked(entry.Check1);
    }

    // Command1 is the Submit Form button, pressed with a real mouse click.
    void press_submit() const { QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton); }

    void submit(const profile_entry& entry) const {
        fill(entry);
        press_submit();
    }

    // The print calls of one command.
    std::vector<print_call> print_with(const char* name) const {
        os->printed.clear();
        item(name)->trigger();
        return os->printed;
    }

    // Each band prints as a heading, an empty line, its whole list as one line call, the dotted
    // rule and two empty lines; the reach band ends with the rule and the end of the document
    // instead. An empty band still prints its empty list line.
    static std::vector<print_call> bands_document(const expected_results& results) {
        const QString rule = ".............................";
        return {line("Primary Schools"), empty_line(), line(results.primary), line(rule), empty_line(), empty_line(),
                line("Safety Schools"),  empty_line(), line(results.safety),  line(rule), empty_line(), empty_line(),
                line("Reach Schools"),   empty_line(), line(results.reach),   line(rule), end_doc()};
    }

    // Replaces a window's factory with a stand_in_window carrying the given object name, so a test
    // can tell which slot was loaded without building the real window. The name is a string
    // literal, so the captured pointer outlives the lambda.
    void install_stand_in(form_slot& slot, const char* name) {
        slot.set_factory([name] {
            auto* stand_in = new stand_in_window;
            stand_in->setObjectName(name);
            return stand_in;
        });
    }

private slots:
    void initTestCase() { install_fonts(); }

    // A fresh program for each test, with the admission window loaded, shown and active before the
    // test starts; the focus checks rely on it being the active window.
    void init() {
        make_program();
        app->admission_form.set_factory([this] { return new admission_form(*app); });
        app->admission_form.Load();
        app->admission_form.Show();
        window = app->admission_form.as<admission_form>();
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // The pointer is dropped before the program, and the window with it, is destroyed.
    void cleanup() {
        window = nullptr;
        destroy_program();
    }

    void the_window_at_opening() {
        QCOMPARE(window->objectName(), QString("admission_form"));
        QCOMPARE(window->windowTitle(), QString(" Kestrane"));
        // Both print items start unavailable; only a press of Submit Form makes either available.
        QVERIFY(!item("print_all_menu")->isEnabled());
        QVERIFY(!item("print_primary_menu")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
        QVERIFY(Option1(0)->isChecked());
        QVERIFY(!Option1(1)->isChecked());
        QVERIFY(!Option1(2)->isChecked());
        QVERIFY(!find<QCheckBox>("Check1")->isChecked());
        QVERIFY(!find<QCheckBox>("Check2")->isChecked());

        // The client area below the menu bar; the window keeps its size.
        QWidget* client = box("Text1")->parentWidget();
        // 630 by 425 pixels is 9450 by 6375 twips.
        QCOMPARE(client->size(), QSize(630, 425));
        auto* bar = window->findChild<QMenuBar*>();
        // The menu bar is drawn inside the window, so its height adds to the window and the client
        // area starts right below it.
        QVERIFY(!bar->isNativeMenuBar());
        QCOMPARE(client->y(), bar->geometry().bottom() + 1);
        QCOMPARE(window->size(), QSize(630, 425 + bar->height()));
        QCOMPARE(window->minimumSize(), window->maximumSize());

        // Placed by its outer size on the 1024 x 768 screen: 9450 twips wide,
        // so 2955 twips (197 px) from the left.
        QCOMPARE(window->x(), 197);
        // Centered by outer height on the 768-pixel screen (11520 twips), raised by 200 twips,
        // then converted to pixels and rounded.
        QCOMPARE(window->y(), qRound((11520.0 - 15.0 * window->height()) / 2.0 / 15.0 - 200.0 / 15.0));

        const Qt::WindowFlags flags = window->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // No maximize button, in keeping with the fixed size.
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        // Before any press the lists are empty, whichever category is clicked.
        for (int index : {1, 2, 0}) {
            QTest::mouseClick(Option1(index), Qt::LeftButton);
            QVERIFY(Option1(index)->isChecked());
            QCOMPARE(Text10()->text(), QString());
        }
    }

    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("visible");

        // visible defaults to true; only the hidden index boxes and their labels pass false.
        const auto row = [](const char* name, const char* kind, QRect place, const char* caption, const char* family,
                            double points, bool bold, bool visible = true) {
            QTest::newRow(name) << QString(name) << QString(kind) << place << QString(caption) << QString(family)
                                << points << bold << visible;
        };
        // Places in pixels: the twips of the definition divided by 15.
        row("Label1", "QLabel", {8, 36, 41, 17}, "Class ", "Arial", 11.25, true);
        row("Text1", "kestrane::one_line_box", {112, 36, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text2", "kestrane::one_line_box", {208, 36, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text21", "kestrane::one_line_box", {312, 36, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text4", "kestrane::one_line_box", {112, 76, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text5", "kestrane::one_line_box", {208, 76, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text6", "kestrane::one_line_box", {112, 121, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text7", "kestrane::one_line_box", {208, 121, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text8", "kestrane::one_line_box", {312, 121, 33, 19}, "", "MS Sans Serif", 8.25, false);
        row("Text12", "kestrane::one_line_box", {208, 160, 33, 19}, "", "MS Sans Serif", 8.25, false);
        // Text3, Text9 and their labels Label3 and Label9 exist but are hidden.
        row("Text3", "kestrane::one_line_box", {544, 8, 33, 19}, "", "MS Sans Serif", 8.25, false, false);
        row("Label2", "QLabel", {171, 36, 38, 17}, "Size*", "Arial", 9.75, false);
        row("Label3", "QLabel", {512, 8, 49, 19}, "CRS", "Arial", 9.75, true, false);
        row("Command1", "QPushButton", {360, 160, 88, 27}, "Submit Form", "MS Sans Serif", 8.25, true);
        row("Label4", "QLabel", {8, 76, 41, 17}, "SAT", "Arial", 11.25, true);
        row("Label5", "QLabel", {160, 76, 41, 17}, "Verbal", "Arial", 9.75, false);
        row("Label6", "QLabel", {8, 121, 57, 19}, "SAT II*", "Arial", 11.25, true);
        row("Text9", "kestrane::one_line_box", {544, 32, 33, 19}, "", "MS Sans Serif", 8.25, false, false);
        row("Label9", "QLabel", {520, 32, 33, 19}, "AI", "Arial", 9.75, true, false);
        // 153 pixels by the definition, widened to its caption of 153.2.
        row("Label12", "QLabel", {8, 165, 154, 19}, "Extracurricular Rank*", "Arial", 11.25, true);
        row("Label21", "QLabel", {72, 36, 41, 17}, "Rank*", "Arial", 9.75, false);
        row("Label22", "QLabel", {72, 76, 33, 17}, "Math", "Arial", 9.75, false);
        row("Label8", "QLabel", {272, 36, 33, 17}, "GPA*", "Arial", 9.75, false);
        row("Label7", "QLabel", {8, 2, 369, 19}, "Please fill in the following (*denotes optional field):", "Arial",
            11.25, true);
        // Both check boxes carry the caption Check1, which control_settings shows has no room to
        // show.
        row("Check1", "QCheckBox", {592, 136, 17, 17}, "Check1", "MS Sans Serif", 8.25, false);
        row("Label33", "QLabel", {400, 136, 193, 17}, "Check if neither parent went to college", "Arial", 8.25, false);
        row("Label34", "QLabel", {374, 112, 225, 17}, "Check if you have 2 or more AP scores of 5", "Arial", 8.25,
            false);
        row("Check2", "QCheckBox", {592, 112, 17, 17}, "Check1", "MS Sans Serif", 8.25, false);
        row("Command2", "QPushButton", {272, 160, 57, 27}, "Help", "MS Sans Serif", 8.25, false);
        // The two result boxes are the only multi-line boxes, and they use 9 points.
        row("Text13", "kestrane::multi_line_box", {8, 232, 233, 186}, "", "Arial", 9, false);
        row("Label23", "QLabel", {216, 200, 193, 19}, "Probability of admission", "Arial", 11.25, true);
        row("Command3", "QPushButton", {360, 31, 57, 27}, "Help", "MS Sans Serif", 8.25, false);
        row("Command4", "QPushButton", {360, 72, 57, 27}, "Help", "MS Sans Serif", 8.25, false);
        row("Label10", "QLabel", {75, 214, 67, 19}, "All Schools", "Arial", 9.75, false);
        row("Text10", "kestrane::multi_line_box", {360, 272, 249, 145}, "", "Arial", 9, false);
        // Option1 rows are looked up by the digit after the space.
        row("Option1 0", "QRadioButton", {453, 210, 97, 20}, "Primary Schools", "MS Sans Serif", 8.25, false);
        row("Option1 1", "QRadioButton", {453, 230, 97, 20}, "Safety Schools", "MS Sans Serif", 8.25, false);
        row("Option1 2", "QRadioButton", {453, 250, 97, 20}, "Reach Schools", "MS Sans Serif", 8.25, false);
        row("Label13", "QLabel", {210, 179, 33, 17}, "(1 - 9)", "Arial", 8.25, false);
    }

    void controls() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, visible);

        QWidget* control = nullptr;
        // The category buttons share one object name, so the last digit of the row name picks the
        // button by index.
        if (name.startsWith("Option1 ")) {
            control = Option1(name.back().digitValue());
        } else {
            control = window->findChild<QWidget*>(name);
        }
        QVERIFY(control != nullptr);
        // className gives the namespaced class name, so the kind column names the exact class,
        // such as kestrane::one_line_box, not a base class.
        QCOMPARE(control->metaObject()->className(), kind);
        QCOMPARE(control->geometry(), place);
        // isVisibleTo tells whether the control would show with the window, whether or not the
        // window is on screen.
        QCOMPARE(control->isVisibleTo(window), visible);
        QString shown_caption;
        if (auto* label = qobject_cast<QLabel*>(control)) {
            shown_caption = label->text();
            // Labels show plain text, so no caption is read as markup, and they paint no
            // background of their own.
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(!label->autoFillBackground());
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            shown_caption = button->text();
        } else if (auto* line_box = qobject_cast<QLineEdit*>(control)) {
            shown_caption = line_box->text();
        } else if (auto* multi = qobject_cast<multi_line_box*>(control)) {
            shown_caption = multi->text();
        }
        QCOMPARE(shown_caption, caption);
        // The family is compared with what window_font makes of the same name, size and weight,
        // not with the name itself.
        QCOMPARE(control->font().family(), window_font(qPrintable(family), points, bold).family());
        QCOMPARE(control->font().pointSizeF(), points);
        QCOMPARE(control->font().bold(), bold);
        // The Windows names are drawn in the metric-compatible fonts.
        QCOMPARE(QFontInfo(control->font()).family(),
                 QString(family == "Arial" ? "Liberation Sans" : "Liberation Sans Narrow"));
    }

    void control_settings() {
        for (const char* name : {"Text3", "Text9"}) {
            QLineEdit* hidden = box(name);
            // The hidden index boxes are also disabled and read-only, so they take neither focus
            // nor typing.
            QVERIFY(hidden->isHidden());
            QVERIFY(!hidden->isEnabled());
            QVERIFY(hidden->isReadOnly());
        }
        for (multi_line_box* results : {Text13(), Text10()}) {
            // The result boxes stay editable: the user may change the all-schools text, and
            // print_all_schools prints those edits.
            QVERIFY(!results->isReadOnly());
            QCOMPARE(results->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            // Tab moves focus out of the box instead of inserting a tab; the_tab_order relies on
            // this to pass through Text13 and Text10.
            QVERIFY(results->tabChangesFocus());
        }
        for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
            // No button is default or auto-default, so Enter in a box presses nothing, as
            // enter_and_escape_press_nothing checks.
            QVERIFY(!find<QPushButton>(name)->autoDefault());
            QVERIFY(!find<QPushButton>(name)->isDefault());
        }
        // The caption "Check1" has no room beside the box.
        for (const char* name : {"Check1", "Check2"}) {
            auto* check = find<QCheckBox>(name);
            // The size hint, which includes the caption, is wider than the box, so the caption is
            // cut off.
            QVERIFY(check->sizeHint().width() > check->width());
        }

        // Four horizontal rules across the client area, each 616 pixels wide and one high, at
        // these tops.
        const std::pair<const char*, int> lines[] = {{"Line4", 64}, {"Line3", 104}, {"Line1", 155}, {"Line2", 194}};
        for (const auto& [name, top] : lines) {
            auto* rule = find<QFrame>(name);
            QVERIFY(rule != nullptr);
            QCOMPARE(rule->frameShape(), QFrame::HLine);
            QCOMPARE(rule->geometry(), QRect(8, top, 616, 1));
        }
    }

    void menus() {
        auto* bar = window->findChild<QMenuBar*>();
        const QList<QAction*> menus = bar->actions();
        // Exactly two menus, File and Help, and the Help title keeps its trailing blanks.
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->menu()->objectName(), QString("file_menu"));
        QCOMPARE(menus[0]->text(), QString("File"));
        QCOMPARE(menus[1]->menu()->objectName(), QString("help_menu"));
        QCOMPARE(menus[1]->text(), QString("Help       "));

        const QList<std::pair<QString, QString>> file_items = {
            {"print_all_menu", "Print All Schools"},
            {"print_primary_menu", "Print Primary, Safety, and Reach Schools"},
            {"exit_menu", "Exit"},
        };
        const QList<std::pair<QString, QString>> help_items = {
            {"about_menu", "About       "},
            {"class_menu", "Class Rank, Size, and GPA"},
            {"sat_menu", "SAT and SATII "},
            {"extra_menu", "Extracurricular Rank"},
            {"primary_menu", "Primary, Safety, and Reach Schools"},
            {"best_menu", "Best Tips To Improve Your Chances"},
            {"selective_menu", "Most Selective Colleges"},
        };
        // For each item in order: object name and text, and no separator, check mark, shortcut or
        // mnemonic.
        const auto check_menu = [](QMenu* menu, const QList<std::pair<QString, QString>>& expected) {
            const QList<QAction*> items = menu->actions();
            QCOMPARE(items.size(), expected.size());
            for (qsizetype i = 0; i < items.size(); ++i) {
                QCOMPARE(items[i]->objectName(), expected[i].first);
                QCOMPARE(items[i]->text(), expected[i].second);
                QVERIFY(!items[i]->isSeparator());
                QVERIFY(!items[i]->isCheckable());
                QVERIFY(items[i]->shortcuts().isEmpty());
                // An empty mnemonic means the text holds no & accelerator, so no Alt key reaches
                // the item.
                QVERIFY(QKeySequence::mnemonic(items[i]->text()).isEmpty());
            }
        };
        check_menu(menus[0]->menu(), file_items);
        check_menu(menus[1]->menu(), help_items);
        for (QAction* menu : menus) {
            QVERIFY(QKeySequence::mnemonic(menu->text()).isEmpty());
        }
        // Every item except the two print items is available from the start.
        for (const char* name : {"exit_menu", "about_menu", "class_menu", "sat_menu", "extra_menu", "primary_menu",
                                 "best_menu", "selective_menu"}) {
            QVERIFY2(item(name)->isEnabled(), name);
        }
    }

    // Tab moves through the controls in their tab order; labels and the
    // hidden boxes take no focus. Check1 (the lower box) comes before Check2.
    void the_tab_order() {
        const QStringList order = {"Text1",    "Text2",    "Text21",   "Text4",   "Text5",  "Text6",    "Text7",
                                   "Text8",    "Text12",   "Command1", "Check1",  "Check2", "Command2", "Text13",
                                   "Command3", "Command4", "Text10",   "Option1", "Text1"};
        // Text1 has the focus at opening; each Tab steps to the next name, and the last one wraps
        // back to Text1.
        QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        // The option group is one stop, at its selected button.
        QTest::mouseClick(Option1(2), Qt::LeftButton);
        Text10()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Option1(2));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box("Text1"));
    }

    // No default or cancel button: a press of "Submit Form" would show the
    // input check messages, which the fake fails on.
    void enter_and_escape_press_nothing() {
        // Return, keypad Enter and Escape in every profile box.
        for (const char* name : {"Text1", "Text2", "Text21", "Text4", "Text5", "Text6", "Text7", "Text8", "Text12"}) {
            box(name)->setFocus();
            QTest::keyClick(box(name), Qt::Key_Return);
            QTest::keyClick(box(name), Qt::Key_Enter);
            QTest::keyClick(box(name), Qt::Key_Escape);
        }
        for (QWidget* control : std::initializer_list<QWidget*>{find<QCheckBox>("Check1"), Text13(), Option1(0)}) {
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Escape);
        }
        QTest::keyClick(window, Qt::Key_Escape);
        // Any press, passing or failing, would make print_all_menu available, so its still being
        // unavailable shows that Submit Form did not run; no message box was shown either.
        QVERIFY(os->boxes.empty());
        QVERIFY(!item("print_all_menu")->isEnabled());
        // Escape does not close the window.
        QVERIFY(window->isVisible());
    }

    void a_failing_press_data() {
        QTest::addColumn<profile_entry>("entry");
        QTest::addColumn<QStringList>("titles");
        const QString size = "You omitted your class size";
        const QString gpa = "Your GPA is over the maximum";
        const QString math = "Your math SAT score is out of range";
        const QString verbal = "Your verbal SAT score is out of range";
        // A rank with no size gives the size message; a rank of one blank counts as given.
        QTest::newRow("class size") << profile_entry{"12", "", "", "600", "600", "", "", "", ""} << QStringList{size};
        QTest::newRow("a blank class rank")
            << profile_entry{" ", "", "", "600", "600", "", "", "", ""} << QStringList{size};
        QTest::newRow("three checks") << profile_entry{"5", "", "4.5", "700", "", "", "", "", ""}
                                      << QStringList{size, gpa, verbal};
        // Math 100 and verbal 900 each fail along with the size and GPA messages.
        QTest::newRow("all four") << profile_entry{"1", "", "5", "100", "900", "", "", "", ""}
                                  << QStringList{size, gpa, math, verbal};
        // An empty form fails only the two SAT checks: with no rank no size is needed, and an
        // empty GPA passes.
        QTest::newRow("empty form") << profile_entry{} << QStringList{math, verbal};
    }

    // The messages come in order and nothing else happens before the last one
    // is closed; then only "Print All Schools" becomes available.
    void a_failing_press() {
        QFETCH(profile_entry, entry);
        QFETCH(QStringList, titles);
        fill(entry);
        bool printing_early = false;
        // Called for each box shown; records whether print_all_menu was already available while
        // any message was still open.
        os->while_box_open = [&](const recorded_box&) {
            printing_early = printing_early || item("print_all_menu")->isEnabled();
        };
        // One OK answer queued for each expected box.
        os->answers.assign(titles.size(), answer_ok);
        press_submit();

        // Exactly one box for each failed check, titled in check order, with the OK style and a
        // prompt ending in CR.
        QCOMPARE(os->boxes.size(), static_cast<std::size_t>(titles.size()));
        for (qsizetype i = 0; i < titles.size(); ++i) {
            const recorded_box& shown = os->boxes[static_cast<std::size_t>(i)];
            QCOMPARE(shown.title, titles[i]);
            QCOMPARE(shown.style, style_ok);
            QVERIFY(shown.prompt.endsWith('\r'));
        }
        QVERIFY(!printing_early);
        QVERIFY(item("print_all_menu")->isEnabled());
        QVERIFY(!item("print_primary_menu")->isEnabled());
        // A failed press writes no box: the indexes stay empty and Text12 is not given the assumed
        // 5.
        for (const char* name : {"Text3", "Text9", "Text12"}) {
            QCOMPARE(box(name)->text(), QString());
        }
        QCOMPARE(Text13()->text(), QString());
        QCOMPARE(Text10()->text(), QString());
    }

    // While the notice for the missing extracurricular rank is open, the
    // effects before it are done and those after it are not.
    void a_passing_press_is_carried_out_in_order() {
        // The expected values come from submit_form itself, so this test checks only how and when
        // the window carries out the effects.
        const expected_results expected = results_of(passing_without_rank);
        fill(passing_without_rank);
        int notices = 0;
        // Runs while the notice is open: the two indexes and the assumed 5 are already in their
        // boxes, while the lists, the category box and both print items are still untouched.
        os->while_box_open = [&](const recorded_box& shown) {
            ++notices;
            QCOMPARE(shown.title, QString("You omitted your extracurricular rank"));
            QCOMPARE(box("Text3")->text(), expected.Text3);
            QCOMPARE(box("Text9")->text(), expected.Text9);
            QCOMPARE(box("Text12")->text(), QString("5"));
            QCOMPARE(Text13()->text(), QString());
            QCOMPARE(Text10()->text(), QString());
            QVERIFY(!item("print_primary_menu")->isEnabled());
            QVERIFY(!item("print_all_menu")->isEnabled());
        };
        os->answers = {answer_ok};
        press_submit();
        // Exactly one box was shown, the notice.
        QCOMPARE(notices, 1);

        QVERIFY(!expected.Text13.isEmpty());
        QCOMPARE(Text13()->text(), expected.Text13);
        // Each CR LF shows as one line break: 153 lines and the empty one
        // after the last break.
        QCOMPARE(Text13()->document()->blockCount(), 154);
        // No CR remains in the displayed text: each CR LF became a single block break.
        QCOMPARE(Text13()->toPlainText().count('\r'), 0);
        // The primary list shows because the first category button is still selected.
        QCOMPARE(Text10()->text(), expected.primary);
        QVERIFY(item("print_primary_menu")->isEnabled());
        QVERIFY(item("print_all_menu")->isEnabled());
        // The category selection stays as it was.
        QVERIFY(Option1(0)->isChecked());
    }

    void the_check_boxes_are_read() {
        profile_entry checked = passing;
        checked.Check1 = true;
        checked.Check2 = true;
        submit(checked);
        QCOMPARE(Text13()->text(), results_of(checked).Text13);
        // If checking the boxes changed nothing, the comparison above could not tell checks that
        // are read from checks that are ignored.
        QVERIFY(results_of(checked).Text13 != results_of(passing).Text13);
    }

    void the_category_box() {
        const expected_results expected = results_of(passing);
        QVERIFY(!expected.primary.isEmpty() && !expected.safety.isEmpty() && !expected.reach.isEmpty());
        // Safety is chosen before the press, and the press shows the chosen category rather than
        // the primary list.
        QTest::mouseClick(Option1(1), Qt::LeftButton);
        submit(passing);
        QCOMPARE(Text10()->text(), expected.safety);
        QVERIFY(Option1(1)->isChecked());

        QTest::mouseClick(Option1(2), Qt::LeftButton);
        // A later click shows the stored list of the new category without another press.
        QCOMPARE(Text10()->text(), expected.reach);

        // What the user types into the box is replaced and reaches no list.
        Text10()->setFocus();
        // Typed text in the category box is lost on the next click: the box is refilled from the
        // stored lists, which typing never changes.
        QTest::keyClicks(Text10(), "my own notes");
        QTest::mouseClick(Option1(0), Qt::LeftButton);
        QCOMPARE(Text10()->text(), expected.primary);
        QTest::mouseClick(Option1(2), Qt::LeftButton);
        QCOMPARE(Text10()->text(), expected.reach);
    }

    void a_band_without_colleges() {
        // Rank 1 of 500 with SAT 760 and 760: no college falls in the reach band.
        const profile_entry strong{"1", "500", "", "760", "760", "", "", "", "5"};
        const expected_results expected = results_of(strong);
        QVERIFY(expected.reach.isEmpty());
        submit(strong);
        QTest::mouseClick(Option1(2), Qt::LeftButton);
        QCOMPARE(Text10()->text(), QString());
        // The printout still holds the reach heading, followed by an empty list line.
        QCOMPARE(print_with("print_primary_menu"), bands_document(expected));
    }

    // A press whose checks fail keeps the earlier results; the next passing
    // one replaces them.
    void results_last_until_the_next_passing_press() {
        submit(passing);
        const std::vector<print_call> bands = print_with("print_primary_menu");
        const QString all_schools = Text13()->text();

        // An empty math score makes the next press fail with one message.
        box("Text4")->clear();
        os->answers = {answer_ok};
        press_submit();
        QCOMPARE(os->boxes.size(), std::size_t{1});
        // The failed press left the all-schools text, the shown list and the printed bands as they
        // were.
        QCOMPARE(Text13()->text(), all_schools);
        QCOMPARE(Text10()->text(), results_of(passing).primary);
        QCOMPARE(print_with("print_primary_menu"), bands);

        const profile_entry other{"1", "500", "", "760", "760", "", "", "", "5"};
        submit(other);
        QCOMPARE(Text13()->text(), results_of(other).Text13);
        // The next passing press replaces both the shown text and what the band print command
        // prints.
        QCOMPARE(print_with("print_primary_menu"), bands_document(results_of(other)));
    }

    void print_all_schools() {
        // Before any passing press the box is empty: one empty line.
        os->answers = {answer_ok, answer_ok};
        press_submit();
        // The empty box prints as one empty line call before the end of the document.
        QCOMPARE(print_with("print_all_menu"), (std::vector<print_call>{line(""), end_doc()}));

        submit(passing);
        const QString listed = Text13()->text();
        // The whole all-schools text goes to the printer as one line call.
        QCOMPARE(print_with("print_all_menu"), (std::vector<print_call>{line(listed), end_doc()}));
        // Chosen twice: two documents alike.
        QCOMPARE(print_with("print_all_menu"), (std::vector<print_call>{line(listed), end_doc()}));

        // Edited by the user: the first line deleted, two lines typed at the
        // end. Printed exactly as the box holds it.
        Text13()->setFocus();
        QTest::keyClick(Text13(), Qt::Key_Home, Qt::ControlModifier);
        // Shift+Down from the start selects the first line with its line break, so Delete removes
        // both.
        QTest::keyClick(Text13(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(Text13(), Qt::Key_Delete);
        QTest::keyClick(Text13(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Text13(), "my note");
        QTest::keyClick(Text13(), Qt::Key_Return);
        QTest::keyClicks(Text13(), "second");
        // Expected: the text after the first CR LF, then the typed lines, with the typed Return
        // read back as CR LF.
        const QString edited = listed.mid(listed.indexOf("\r\n") + 2) + "my note\r\nsecond";
        QCOMPARE(Text13()->text(), edited);
        QCOMPARE(print_with("print_all_menu"), (std::vector<print_call>{line(edited), end_doc()}));

        // Printing changes nothing in the window.
        QCOMPARE(Text13()->text(), edited);
        QVERIFY(item("print_all_menu")->isEnabled());
        QVERIFY(item("print_primary_menu")->isEnabled());
    }

    // The three lists under their headings; what the category box shows or
    // the user typed there is never printed.
    void print_the_three_bands() {
        submit(passing);
        // Text typed at the end of the category box must not reach the printed bands, which come
        // from the stored lists.
        Text10()->setFocus();
        QTest::keyClick(Text10(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(Text10(), "typed into the category box");
        const std::vector<print_call> document = bands_document(results_of(passing));
        QCOMPARE(print_with("print_primary_menu"), document);
        QCOMPARE(print_with("print_primary_menu"), document);
        // Printing leaves the typed text in the box.
        QVERIFY(Text10()->text().endsWith("typed into the category box"));
    }

    void a_disabled_print_item_does_nothing() {
        // Both items are still unavailable, so triggering them from code prints nothing.
        item("print_all_menu")->trigger();
        item("print_primary_menu")->trigger();
        QVERIFY(os->printed.empty());
    }

    // Each help topic opens from its Help menu item and from a Help button beside its fields:
    // Command3, Command4 and Command2.
    void windows_opened_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("opened");
        QTest::newRow("about_menu") << "about_menu"
                                    << "about_form";
        QTest::newRow("class_menu") << "class_menu"
                                    << "class_rank_help_form";
        QTest::newRow("Command3") << "Command3"
                                  << "class_rank_help_form";
        QTest::newRow("sat_menu") << "sat_menu"
                                  << "SAT_help_form";
        QTest::newRow("Command4") << "Command4"
                                  << "SAT_help_form";
        QTest::newRow("extra_menu") << "extra_menu"
                                    << "extracurricular_rank_help_form";
        QTest::newRow("Command2") << "Command2"
                                  << "extracurricular_rank_help_form";
    }

    void windows_opened() {
        QFETCH(QString, trigger);
        QFETCH(QString, opened);
        // Every window the main window can open gets a named stand_in_window, so the test can tell
        // which one opened.
        install_stand_in(app->about_form, "about_form");
        install_stand_in(app->class_rank_help_form, "class_rank_help_form");
        install_stand_in(app->SAT_help_form, "SAT_help_form");
        install_stand_in(app->extracurricular_rank_help_form, "extracurricular_rank_help_form");

        // A menu item is found as an action; any other trigger as a push button of that name.
        if (auto* action = window->findChild<QAction*>(trigger)) {
            action->trigger();
        } else {
            QTest::mouseClick(window->findChild<QPushButton*>(trigger), Qt::LeftButton);
        }
        const QList<form_slot*> windows = {&app->about_form, &app->class_rank_help_form, &app->SAT_help_form,
                                           &app->extracurricular_rank_help_form};
        for (form_slot* slot : windows) {
            // Each slot must be loaded exactly when its window is the one this trigger should
            // open, and that window must be shown.
            const bool expected = slot->loaded() && slot->instance()->objectName() == opened;
            QCOMPARE(slot->loaded(), expected);
            if (expected) {
                QVERIFY(slot->instance()->isVisible());
            }
        }
        // At least one window opened; without this, a trigger that opened nothing would pass the
        // loop above.
        QVERIFY(std::any_of(windows.begin(), windows.end(), [](form_slot* slot) { return slot->loaded(); }));
        QVERIFY(window->isVisible());
    }

    void guidance_messages_data() {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("primary_menu") << "primary_menu" << primary_help_text();
        QTest::newRow("best_menu") << "best_menu" << best_tips_prompt();
        QTest::newRow("selective_menu") << "selective_menu" << selective_help_text();
    }

    void guidance_messages() {
        QFETCH(QString, trigger);
        QFETCH(QString, prompt);
        // One OK queued for the single message box the item shows.
        os->answers = {answer_ok};
        window->findChild<QAction*>(trigger)->trigger();
        QCOMPARE(os->boxes.size(), std::size_t{1});
        // The prompt must be the text the guidance functions give for that topic.
        QCOMPARE(os->boxes[0].prompt, prompt);
    }

    void closing_the_window_data() {
        QTest::addColumn<QString>("request");
        QTest::newRow("File > Exit") << "exit_menu";
        QTest::newRow("close box") << "close box";
    }

    // Every request asks the quit question once; No leaves everything as it
    // was, Yes opens the goodbye window and the main window goes.
    void closing_the_window() {
        QFETCH(QString, request);
        // The goodbye window is a stand_in_window, so only its loading and showing are checked.
        install_stand_in(app->Good_bye_form, "Good_bye_form");
        const auto ask = [this, &request] {
            if (request == "exit_menu") {
                item("exit_menu")->trigger();
            } else {
                window->windowHandle()->close();
            }
        };
        // Results shown, the reach category selected and Text1 edited: a No answer must leave all
        // of these as they were.
        submit(passing);
        QTest::mouseClick(Option1(2), Qt::LeftButton);
        box("Text1")->setText("11");

        os->answers = {answer_no};
        ask();
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].title, QString("Quit?"));
        QCOMPARE(os->boxes[0].style, style_yes_no_question);
        QVERIFY(app->admission_form.loaded());
        QVERIFY(window->isVisible());
        QCOMPARE(box("Text1")->text(), QString("11"));
        QCOMPARE(Text10()->text(), results_of(passing).reach);
        QVERIFY(Option1(2)->isChecked());
        QVERIFY(item("print_primary_menu")->isEnabled());
        QVERIFY(!app->Good_bye_form.loaded());

        os->answers = {answer_yes};
        // Yes, after a second question, unloads the main window and loads and shows the goodbye
        // window.
        ask();
        QCOMPARE(os->boxes.size(), std::size_t{2});
        QVERIFY(!app->admission_form.loaded());
        QVERIFY(app->Good_bye_form.loaded());
        QVERIFY(app->Good_bye_form.instance()->isVisible());
        // The admission window no longer exists, so the pointer is dropped before cleanup.
        window = nullptr;
    }

    void pasting_an_empty_clipboard_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QKeyCombination>("keys");
        // Both paste keys for every editable box.
        for (const char* name : editable_boxes) {
            QTest::addRow("%s Ctrl+V", name) << QString(name) << QKeyCombination(Qt::ControlModifier, Qt::Key_V);
            QTest::addRow("%s Shift+Insert", name)
                << QString(name) << QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert);
        }
    }

    // A clipboard that offers no format at all (another program took it and
    // put nothing there) pastes nothing; real text still pastes.
    void pasting_an_empty_clipboard() {
        QFETCH(QString, name);
        QFETCH(QKeyCombination, keys);
        QWidget* target = window->findChild<QWidget*>(name);
        QVERIFY(target != nullptr);
        set_box_text(target, "kept");
        target->setFocus();

        // An empty QMimeData offers no format at all; the clipboard takes ownership of it.
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        QCOMPARE(box_text(target), QString("kept"));

        QGuiApplication::clipboard()->setText("9");
        QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
        // Real text pastes at the end of the kept text.
        QCOMPARE(box_text(target), QString("kept9"));
    }

    void a_long_entry_data() {
        QTest::addColumn<int>("index");  // into profile_boxes
        for (int index = 0; index < static_cast<int>(std::size(profile_boxes)); ++index) {
            QTest::newRow(profile_boxes[index].first) << index;
        }
    }

    // No box limits its length: 40,000 blanks and a 9 pasted into a box of an
    // otherwise passing profile stay whole, and the press does what the
    // computation does with that text.
    void a_long_entry() {
        QFETCH(int, index);
        const auto& [name, field] = profile_boxes[index];
        // 40,000 blanks and a 9 make 40,001 characters, well under the 100,000 limit.
        const QString entered = QString(40000, ' ') + "9";
        profile_entry entry = passing;
        // The box under test starts empty, so the pasted text becomes its whole content.
        entry.*field = QString();
        fill(entry);
        box(name)->setFocus();
        QGuiApplication::clipboard()->setText(entered);
        QTest::keyClick(box(name), Qt::Key_V, Qt::ControlModifier);
        // Length first, so a failure reports two sizes instead of two 40,001-character strings.
        QCOMPARE(box(name)->text().size(), entered.size());
        QVERIFY(box(name)->text() == entered);

        entry.*field = entered;
        // What submit_form gives for the same texts predicts the message boxes and the available
        // print items.
        const std::vector<submit_effect> effects = submit_form(as_profile(entry));
        std::vector<effect::message> messages;
        QStringList available;
        for (const submit_effect& effect : effects) {
            if (const auto* message = std::get_if<effect::message>(&effect)) {
                messages.push_back(*message);
            } else if (const auto* item = std::get_if<effect::make_available>(&effect)) {
                available << QString::fromUtf8(name_of(item->item));
            }
        }
        // One OK for each predicted message.
        os->answers.assign(messages.size(), answer_ok);
        press_submit();

        QCOMPARE(os->boxes.size(), messages.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            QCOMPARE(os->boxes[i].prompt, QString::fromStdString(messages[i].prompt));
            QCOMPARE(os->boxes[i].title, QString::fromStdString(messages[i].title));
            QCOMPARE(os->boxes[i].style, messages[i].style);
        }
        const expected_results expected = results_of(entry);
        QCOMPARE(box("Text3")->text(), expected.Text3);
        QCOMPARE(box("Text9")->text(), expected.Text9);
        QCOMPARE(Text13()->text(), expected.Text13);
        QCOMPARE(Text10()->text(), expected.primary);
        // Each print item is available exactly when the prediction makes it so.
        for (const char* name : {"print_all_menu", "print_primary_menu"}) {
            QCOMPARE(item(name)->isEnabled(), available.contains(name));
        }
        // The press leaves the pasted text whole, even in Text12, where an empty box would receive
        // 5.
        QVERIFY(box(name)->text() == entered);
    }

    void an_entry_past_the_limit_is_refused_whole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selected");  // all of it, which a paste replaces
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("taken");
        const QString kept = "kept";
        // Every editable box refuses an edit one past the limit in each of the four ways: kept
        // holds 4 characters, so limit - 3 more makes 100,001.
        for (const char* way : {"Ctrl+V", "Shift+Insert", "menu Paste", "drop"}) {
            for (const char* name : editable_boxes) {
                QTest::addRow("%s %s one past the limit", name, way)
                    << name << way << kept << false << entry_of(limit - 3, '9') << false;
            }
            // Text1 and Text13, one single-line and one multi-line box, also take an edit reaching
            // exactly 100,000: 4 + 99,996.
            for (const char* name : {"Text1", "Text13"}) {
                QTest::addRow("%s %s up to the limit", name, way)
                    << name << way << kept << false << entry_of(limit - 4, '9') << true;
            }
        }
        for (const char* name : editable_boxes) {
            // One typed character into a box already holding 100,000 is refused.
            QTest::addRow("%s typing into a full box", name)
                << name << "typing" << entry_of(limit, '1') << false << "9" << false;
        }
        for (const char* name : {"Text1", "Text13"}) {
            QTest::addRow("%s typing the last character", name)
                << name << "typing" << entry_of(limit - 1, '1') << false << "9" << true;
            // With all selected, a paste replaces the 4 kept characters, so limit characters fit
            // and limit + 1 do not; a million characters are refused without a selection.
            QTest::addRow("%s Ctrl+V over a selection up to the limit", name)
                << name << "Ctrl+V" << kept << true << entry_of(limit, '9') << true;
            QTest::addRow("%s Ctrl+V over a selection one past the limit", name)
                << name << "Ctrl+V" << kept << true << entry_of(limit + 1, '9') << false;
            QTest::addRow("%s Ctrl+V of a million characters", name)
                << name << "Ctrl+V" << kept << false << entry_of(1000000, '9') << false;
        }
        // In a multi-line box a line break counts one, CR LF as well: each
        // line here is five characters.
        const QString lines = QString("9999\r\n").repeated((limit - 5) / 5);
        QTest::newRow("Text13 Ctrl+V of lines up to the limit") << "Text13"
                                                                << "Ctrl+V" << kept << false << lines + "9" << true;
        QTest::newRow("Text13 Ctrl+V of lines one past the limit")
            << "Text13"
            << "Ctrl+V" << kept << false << lines + "99" << false;
        for (const char* name : {"Text13", "Text10"}) {
            // Enter adds a CR LF counting one: refused in a full box, taken at 99,999.
            QTest::addRow("%s Enter in a full box", name) << name << "Enter" << entry_of(limit, '1') << false << "\r\n"
                                                          << false;
            QTest::addRow("%s Enter up to the limit", name)
                << name << "Enter" << entry_of(limit - 1, '1') << false << "\r\n"
                << true;
        }
    }

    // Every box takes up to 100,000 characters. An edit that would leave more
    // is refused whole, however it comes: nothing changes in the box, not
    // even its undo steps, and the user hears a beep.
    void an_entry_past_the_limit_is_refused_whole() {
        QFETCH(QString, name);
        QFETCH(QString, way);
        QFETCH(QString, before);
        QFETCH(bool, selected);
        QFETCH(QString, entered);
        QFETCH(bool, taken);
        QWidget* target = window->findChild<QWidget*>(name);
        QVERIFY(target != nullptr);
        auto* line_box = qobject_cast<QLineEdit*>(target);
        auto* multi = qobject_cast<multi_line_box*>(target);
        set_box_text(target, before);
        // Ctrl+A selects all the text, so a paste replaces it.
        if (selected) {
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        }
        target->setFocus();
        const auto undo_available = [&] {
            return line_box != nullptr ? line_box->isUndoAvailable() : multi->document()->isUndoAvailable();
        };
        // set_box_text must leave no undo step, so an undo step after the edit can only come from
        // the edit.
        QVERIFY(!undo_available());
        // The single-line and the multi-line box signal text changes with different signatures.
        QSignalSpy changes(target, line_box != nullptr ? SIGNAL(textChanged(QString)) : SIGNAL(textChanged()));

        if (way == "typing") {
            QTest::keyClicks(target, entered);
        } else if (way == "Enter") {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (way == "drop") {
            // Dropped below and right of the text, which goes at its end.
            QMimeData dropped;
            dropped.setText(entered);
            // A multi-line box takes drag and drop events on its viewport.
            QWidget* area = multi != nullptr ? multi->viewport() : target;
            // A point near the bottom-right corner, past the end of the text.
            const QPoint spot(area->width() - 3, area->height() - 3);
            QDragEnterEvent enter(spot, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &enter);
            // The drag is accepted on entry whatever its length; only the drop decides.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(spot, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &drop);
            // The drop is accepted only when its text is taken.
            QCOMPARE(drop.isAccepted(), taken);
        } else {
            QGuiApplication::clipboard()->setText(entered);
            if (way == "Ctrl+V") {
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            } else if (way == "Shift+Insert") {
                QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                // A keyboard context-menu request opens the box's standard menu, which is then
                // found as the active popup.
                QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
                QCoreApplication::sendEvent(target, &request);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                const QList<QAction*> items = menu->actions();
                // Matched by prefix because the item's text may carry its shortcut after the
                // caption.
                const auto paste = std::find_if(items.begin(), items.end(),
                                                [](const QAction* item) { return item->text().startsWith("&Paste"); });
                QVERIFY(paste != items.end());
                QVERIFY((*paste)->isEnabled());
                (*paste)->trigger();
                // Closed from code, since the item was triggered without a click.
                menu->close();
            }
        }

        // A refused edit leaves the old text; a taken paste over the selection replaces it; any
        // other taken edit appends at the end.
        const QString expected = !taken ? before : selected ? entered : before + entered;
        QCOMPARE(box_text(target).size(), expected.size());
        QVERIFY(box_text(target) == expected);
        // A refusal beeps exactly once; a taken edit never beeps.
        QCOMPARE(os->beeps, taken ? 0 : 1);
        // A refused edit emits no text change at all.
        QCOMPARE(changes.isEmpty(), !taken);
        // An undo step exists exactly when the edit was taken.
        QCOMPARE(undo_available(), taken);
        QVERIFY(target->hasFocus());
    }

    void the_program_writes_past_the_limit_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Text12") << "Text12";
        QTest::newRow("Text13") << "Text13";
    }

    // The limit is the user's: what the program writes stays whole.
    void the_program_writes_past_the_limit() {
        QFETCH(QString, name);
        QWidget* target = window->findChild<QWidget*>(name);
        // 200,000 characters, twice the user's limit.
        const QString written = entry_of(limit * 2, '5');
        // Text12 is single-line and Text13 multi-line; both keep program-written text in full,
        // with no beep.
        if (auto* line_box = qobject_cast<QLineEdit*>(target)) {
            line_box->setText(written);
        } else {
            qobject_cast<multi_line_box*>(target)->set_text(written);
        }
        QVERIFY(box_text(target) == written);
        QCOMPARE(os->beeps, 0);
    }

    // CR LF shows as a line break and reads back as CR LF, also for lines the
    // user breaks; nothing else in the text changes.
    void a_multi_line_box_keeps_its_line_ends() {
        multi_line_box* results = Text13();
        const QString text = QString(" 50%  One\r\n 45%  Two\u00a0B\r\n");
        // Two CR LF pairs give two block breaks, hence three blocks, and reading back gives the
        // same text, the no-break space included.
        results->set_text(text);
        QCOMPARE(results->document()->blockCount(), 3);
        QCOMPARE(results->text(), text);

        // A lone CR and a lone LF each read back as CR LF.
        results->set_text("a\rb\nc");
        QCOMPARE(results->text(), QString("a\r\nb\r\nc"));

        results->set_text("first");
        results->setFocus();
        QTest::keyClick(results, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(results, Qt::Key_Return);
        QTest::keyClicks(results, "second");
        // Shift+Return, which a plain Qt text box inserts as a line separator, reads back as CR LF
        // just like Return.
        QTest::keyClick(results, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(results, "third");
        QCOMPARE(results->text(), QString("first\r\nsecond\r\nthird"));
    }
};

QTEST_MAIN(admission_form_test)
#include "admission_form_test.moc"
