/*
 * Builds the estimator's main window from a table of controls placed in twips, adds rules and a
 * menu bar, and connects buttons, options and menu items to handlers. Command1_Click copies the
 * entries into a student_profile, hands it to submit_form and carries out each returned effect in
 * the order given. Those effects show messages, set texts, store the three school lists, show a
 * list and enable the print items. The stored lists feed both the option buttons' display in
 * Text10 and the primary print item. Help items and buttons open windows kept by the program.
 */
#include "estimator/admission_form.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <variant>

#include "common/fonts.h"
#include "common/labels.h"
#include "common/twips.h"
#include "guidance/guidance_messages.h"
#include "shell/confirm_quit.h"

namespace kestrane {

namespace {

// Picks the widget that build_controls creates for one row of the controls table.
enum class kind { label, text_box, multi_line_box, command_button, check_box, option_button };

// A control of the window; places in twips from the client area's top-left
// corner. A control without a font family uses the window font.
struct control_definition {
    kind what;
    const char* name;
    const char* caption;
    int left;
    int top;
    int width;
    int height;
    // Compared by pointer with window_font_family, not by its characters; a null family keeps the
    // client area's font.
    const char* family;
    // Point size, read only when the row has a family of its own; rows that keep the window font
    // carry 0 here.
    double points;
    bool bold;
};

constexpr const char* sans = "MS Sans Serif";
constexpr const char* arial = "Arial";
// Marks rows that inherit the client's Arial 8.25, set in the constructor, instead of getting a
// font of their own.
constexpr const char* window_font_family = nullptr;

// In tab order: the order of creation is the focus order.
constexpr control_definition controls[] = {
    {kind::label, "Label1", "Class ", 120, 540, 615, 255, arial, 11.25, true},
    {kind::text_box, "Text1", "", 1680, 540, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text2", "", 3120, 540, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text21", "", 4680, 540, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text4", "", 1680, 1140, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text5", "", 3120, 1140, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text6", "", 1680, 1815, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text7", "", 3120, 1815, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text8", "", 4680, 1815, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text12", "", 3120, 2400, 495, 285, sans, 8.25, false},
    {kind::text_box, "Text3", "", 8160, 120, 495, 285, sans, 8.25, false},
    {kind::label, "Label2", "Size*", 2565, 540, 570, 255, arial, 9.75, false},
    {kind::label, "Label3", "CRS", 7680, 120, 735, 285, arial, 9.75, true},
    {kind::command_button, "Command1", "Submit Form", 5400, 2400, 1320, 405, sans, 8.25, true},
    {kind::label, "Label4", "SAT", 120, 1140, 615, 255, arial, 11.25, true},
    {kind::label, "Label5", "Verbal", 2400, 1140, 615, 255, arial, 9.75, false},
    {kind::label, "Label6", "SAT II*", 120, 1815, 855, 285, arial, 11.25, true},
    {kind::text_box, "Text9", "", 8160, 480, 495, 285, sans, 8.25, false},
    {kind::label, "Label9", "AI", 7800, 480, 495, 285, arial, 9.75, true},
    {kind::label, "Label12", "Extracurricular Rank*", 120, 2475, 2295, 285, arial, 11.25, true},
    {kind::label, "Label21", "Rank*", 1080, 540, 615, 255, arial, 9.75, false},
    {kind::label, "Label22", "Math", 1080, 1140, 495, 255, arial, 9.75, false},
    {kind::label, "Label8", "GPA*", 4080, 540, 495, 255, arial, 9.75, false},
    {kind::label, "Label7", "Please fill in the following (*denotes optional field):", 120, 30, 5535, 285, arial, 11.25,
     true},
    {kind::check_box, "Check1", "Check1", 8880, 2040, 255, 255, sans, 8.25, false},
    {kind::label, "Label33", "Check if neither parent went to college", 6000, 2040, 2895, 255, window_font_family, 0,
     false},
    {kind::label, "Label34", "Check if you have 2 or more AP scores of 5", 5610, 1680, 3375, 255, window_font_family, 0,
     false},
    {kind::check_box, "Check2", "Check1", 8880, 1680, 255, 255, sans, 8.25, false},
    {kind::command_button, "Command2", "Help", 4080, 2400, 855, 405, sans, 8.25, false},
    {kind::multi_line_box, "Text13", "", 120, 3480, 3495, 2790, arial, 9, false},
    {kind::label, "Label23", "Probability of admission", 3240, 3000, 2895, 285, arial, 11.25, true},
    {kind::command_button, "Command3", "Help", 5400, 465, 855, 405, sans, 8.25, false},
    {kind::command_button, "Command4", "Help", 5400, 1080, 855, 405, sans, 8.25, false},
    {kind::label, "Label10", "All Schools", 1125, 3210, 1005, 285, arial, 9.75, false},
    {kind::multi_line_box, "Text10", "", 5400, 4080, 3735, 2175, arial, 9, false},
    {kind::option_button, "Option1", "Primary Schools", 6795, 3150, 1455, 300, sans, 8.25, false},
    {kind::option_button, "Option1", "Safety Schools", 6795, 3450, 1455, 300, sans, 8.25, false},
    {kind::option_button, "Option1", "Reach Schools", 6795, 3750, 1455, 300, sans, 8.25, false},
    {kind::label, "Label13", "(1 - 9)", 3150, 2685, 495, 255, window_font_family, 0, false},
};

// One horizontal rule: its object name and its top in twips. Its left and width are the same for
// every rule and are fixed in build_controls.
struct line_definition {
    const char* name;
    int top;
};

// Horizontal rules from 120 to 9360 twips across.
constexpr line_definition lines[] = {{"Line4", 960}, {"Line3", 1560}, {"Line1", 2332}, {"Line2", 2910}};

// The client area under the menu bar, in twips; at 15 twips per pixel, 9450 by 6375 makes 630 by
// 425 pixels.
constexpr int client_width = 9450;
constexpr int client_height = 6375;

// Editable, with a vertical scroll bar always there.
constexpr multi_line_box_settings results_box{.read_only = false,
                                              .vertical_scroll_bar = Qt::ScrollBarAlwaysOn,
                                              .wrap = QTextOption::WrapAtWordBoundaryOrAnywhere};

// Printed under each of the three lists by print_primary_menu_Click.
const QString rule = QStringLiteral(".............................");

// A horizontal line one pixel high, filled rather than stroked: where Qt
// scales the window (a device pixel ratio of 1.25), a stroked line on the
// frame's edge can fall between device pixels and not show at all.
class horizontal_rule : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Fills the whole widget with the foreground brush; build_controls makes each rule one pixel
    // high, so the fill is the line.
    void paintEvent(QPaintEvent* event) override {
        (void)event;
        QPainter painter(this);
        painter.fillRect(rect(), palette().brush(foregroundRole()));
    }
};

// Merges the lambdas given to it into one callable, so std::visit in carry_out picks the lambda
// that matches the effect's alternative.
template <class... handlers>
struct overloaded : handlers... {
    using handlers::operator()...;
};
// clang 14 does not deduce aggregate template arguments by itself.
template <class... handlers>
overloaded(handlers...) -> overloaded<handlers...>;

// Every text an effect carries goes through here and is read as UTF-8.
QString from_utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// With CustomizeWindowHint, the title bar shows only the hints listed: the system menu, minimize
// and close, and no maximize button.
admission_form::admission_form(program& app)
    : form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      app_(app) {
    setObjectName("admission_form");
    setWindowTitle(" Kestrane");
    // Kept out of the taskbar; window_manager::handle checks taskbar_entry on each show and adds
    // the skip-taskbar state when it is false.
    set_taskbar_entry(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes the layout's size and cannot be resized; with no margins or spacing, the
    // outer size is just the menu bar over the client area.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The menu bar sits above the client area, inside the window.
    auto* bar = new QMenuBar(this);
    // Kept inside the window rather than in a platform menu, so the bar counts in the fixed size
    // the layout works out.
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    build_menus(bar);

    auto* client = new QWidget(this);
    // Fixed, so the twips placements of the controls always fall inside it.
    client->setFixedSize(twips_to_size(client_width, client_height));
    // The font that rows marked window_font_family inherit.
    client->setFont(window_font("Arial", 8.25));
    layout->addWidget(client);
    build_controls(client);

    // Must come after build_controls and build_menus, as it connects the widgets and actions whose
    // pointers they fill in.
    connect_handlers();
    // The outer size is known before the Load handler places the window.
    layout->activate();
    // The first box in tab order takes the keyboard when the window first shows.
    Text1->setFocus();
}

// Creates one widget per table row in order, so focus follows the table. It then adds the rules,
// looks the widgets up by object name into the members, hides the two boxes that only receive
// values, and groups the option buttons.
void admission_form::build_controls(QWidget* client) {
    // Counts the option rows seen so far; the three rows named Option1 get 0, 1 and 2, which
    // become their slots in Option1 and their group ids.
    int option_index = 0;
    for (const control_definition& control : controls) {
        QWidget* widget = nullptr;
        switch (control.what) {
            case kind::label: {
                auto* label = new QLabel(control.caption, client);
                // Plain text, so captions such as the asterisked ones are never read as markup.
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                widget = label;
                break;
            }
            case kind::text_box: {
                auto* box = new one_line_box(client);
                // A refused edit beeps, through refuse_entry.
                connect(box, &one_line_box::refused, this, &admission_form::refuse_entry);
                widget = box;
                break;
            }
            case kind::multi_line_box: {
                // Both multi-line boxes take results_box: editable, word-wrapped, with a vertical
                // scroll bar that is always shown.
                auto* box = new multi_line_box(client, results_box);
                connect(box, &multi_line_box::refused, this, &admission_form::refuse_entry);
                widget = box;
                break;
            }
            case kind::command_button: {
                auto* button = new QPushButton(control.caption, client);
                // No default button: Enter and Esc press nothing.
                button->setAutoDefault(false);
                button->setDefault(false);
                widget = button;
                break;
            }
            case kind::check_box:
                widget = new QCheckBox(control.caption, client);
                break;
            case kind::option_button: {
                auto* option = new QRadioButton(control.caption, client);
                // The three option buttons share one object name, so they are told apart by this
                // property and by their slot in Option1, never by name.
                option->setProperty("index", option_index);
                Option1.at(static_cast<std::size_t>(option_index)) = option;
                ++option_index;
                widget = option;
                break;
            }
        }
        widget->setObjectName(control.name);
        // Example: Label33 has no family of its own, so it keeps the client's Arial 8.25, while
        // Label1 gets Arial 11.25 bold.
        if (control.family != window_font_family) {
            widget->setFont(window_font(control.family, control.points, control.bold));
        }
        // Each value is rounded to pixels on its own; at 15 twips per pixel, Text1's 1680, 540,
        // 495, 285 becomes 112, 36, 33, 19.
        const QRect place = twips_rect(control.left, control.top, control.width, control.height);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Once its font is set, which decides whether the caption wraps.
            place_label(label, place);
        } else {
            widget->setGeometry(place);
        }
    }

    for (const line_definition& line : lines) {
        auto* rule_line = new horizontal_rule(client);
        rule_line->setObjectName(line.name);
        rule_line->setFrameShape(QFrame::HLine);
        rule_line->setFrameShadow(QFrame::Plain);
        rule_line->setLineWidth(1);
        // The rule's height of 0 twips is replaced next by one pixel; at 15 twips per pixel the
        // rule starts at 8 pixels and runs 616 pixels across.
        const QRect place = twips_rect(120, line.top, 9360 - 120, 0);
        rule_line->setGeometry(place.left(), place.top(), place.width(), 1);
    }

    // Finds a box by its object name among the client's children; every name looked up below is
    // unique in the table, unlike Option1.
    const auto find_box = [client](const char* name) { return client->findChild<one_line_box*>(name); };
    Text1 = find_box("Text1");
    Text2 = find_box("Text2");
    Text21 = find_box("Text21");
    Text4 = find_box("Text4");
    Text5 = find_box("Text5");
    Text6 = find_box("Text6");
    Text7 = find_box("Text7");
    Text8 = find_box("Text8");
    Text12 = find_box("Text12");
    Text3 = find_box("Text3");
    Text9 = find_box("Text9");
    Text13 = client->findChild<multi_line_box*>("Text13");
    Text10 = client->findChild<multi_line_box*>("Text10");
    Check1 = client->findChild<QCheckBox*>("Check1");
    Check2 = client->findChild<QCheckBox*>("Check2");
    Command1 = client->findChild<QPushButton*>("Command1");
    Command2 = client->findChild<QPushButton*>("Command2");
    Command3 = client->findChild<QPushButton*>("Command3");
    Command4 = client->findChild<QPushButton*>("Command4");

    // The two hidden boxes only receive values, with their hidden labels.
    for (one_line_box* hidden : {Text3, Text9}) {
        // Hidden and disabled, they never take focus or input, and carry_out's set_text effects
        // still write to them.
        hidden->setVisible(false);
        hidden->setEnabled(false);
        hidden->setReadOnly(true);
    }
    client->findChild<QLabel*>("Label3")->setVisible(false);
    client->findChild<QLabel*>("Label9")->setVisible(false);

    // The group makes the three buttons exclusive and gives them ids 0 to 2, which idClicked
    // reports.
    Option1_group = new QButtonGroup(this);
    Option1_group->setObjectName("Option1");
    for (std::size_t index = 0; index < Option1.size(); ++index) {
        Option1_group->addButton(Option1[index], static_cast<int>(index));
    }
    // Checking in code does not emit idClicked, so nothing is shown in Text10 here; Primary
    // Schools is simply preselected for the first click or submission.
    Option1[0]->setChecked(true);
}

// Builds the File and Help menus and keeps each action in a member for connect_handlers and
// carry_out; captions are used exactly as written, spaces included.
void admission_form::build_menus(QMenuBar* bar) {
    const auto add_item = [](QMenu* menu, const char* name, const char* caption) {
        // Captions are Latin-1 literals.
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        item->setObjectName(name);
        return item;
    };

    QMenu* file_menu = bar->addMenu(QStringLiteral("File"));
    file_menu->setObjectName("file_menu");
    print_all_menu = add_item(file_menu, "print_all_menu", "Print All Schools");
    print_primary_menu = add_item(file_menu, "print_primary_menu", "Print Primary, Safety, and Reach Schools");
    exit_menu = add_item(file_menu, "exit_menu", "Exit");

    QMenu* help_menu = bar->addMenu(QStringLiteral("Help       "));
    help_menu->setObjectName("help_menu");
    about_menu = add_item(help_menu, "about_menu", "About       ");
    class_menu = add_item(help_menu, "class_menu", "Class Rank, Size, and GPA");
    sat_menu = add_item(help_menu, "sat_menu", "SAT and SATII ");
    extra_menu = add_item(help_menu, "extra_menu", "Extracurricular Rank");
    primary_menu = add_item(help_menu, "primary_menu", "Primary, Safety, and Reach Schools");
    best_menu = add_item(help_menu, "best_menu", "Best Tips To Improve Your Chances");
    selective_menu = add_item(help_menu, "selective_menu", "Most Selective Colleges");
}

// Several sources share one handler: each help button opens the same window as its Help menu item,
// and all three option buttons call show_category_list.
void admission_form::connect_handlers() {
    connect(Command1, &QPushButton::clicked, this, &admission_form::Command1_Click);
    connect(Option1_group, &QButtonGroup::idClicked, this, &admission_form::show_category_list);

    connect(print_all_menu, &QAction::triggered, this, &admission_form::print_all_menu_Click);
    connect(print_primary_menu, &QAction::triggered, this, &admission_form::print_primary_menu_Click);
    // Only asks for the unload; the question comes in the Unload handler.
    connect(exit_menu, &QAction::triggered, this, [this] { app_.admission_form.Unload(); });

    // The About window is shown through the program's slot, as are the three help windows.
    connect(about_menu, &QAction::triggered, this, [this] { app_.about_form.Show(); });
    const auto show_class_rank_help = [this] { app_.class_rank_help_form.Show(); };
    const auto show_SAT_help = [this] { app_.SAT_help_form.Show(); };
    const auto show_extracurricular_help = [this] { app_.extracurricular_rank_help_form.Show(); };
    connect(class_menu, &QAction::triggered, this, show_class_rank_help);
    connect(Command3, &QPushButton::clicked, this, show_class_rank_help);
    connect(sat_menu, &QAction::triggered, this, show_SAT_help);
    connect(Command4, &QPushButton::clicked, this, show_SAT_help);
    connect(extra_menu, &QAction::triggered, this, show_extracurricular_help);
    connect(Command2, &QPushButton::clicked, this, show_extracurricular_help);

    // These guidance items show messages through the platform and open no window.
    connect(primary_menu, &QAction::triggered, this, [this] { show_primary_guidance(app_.os); });
    connect(best_menu, &QAction::triggered, this, [this] { show_best_tips(app_.os); });
    connect(selective_menu, &QAction::triggered, this, [this] { show_selective_guidance(app_.os); });
}

// The print items stay disabled until a submission returns make_available effects, so nothing can
// be printed before lists exist.
void admission_form::on_load() {
    center_on_screen(app_.os, -200.0F);
    print_all_menu->setEnabled(false);
    print_primary_menu->setEnabled(false);
}

// confirm_quit decides, through cancel, whether the window goes; the exit item only starts this
// path.
void admission_form::on_unload(std::int16_t& cancel) { confirm_quit(app_, cancel); }

// Called when a box refuses an edit.
void admission_form::refuse_entry() { app_.os.beep(); }

// Each option is checked in turn; the group lets only one be checked, so Text10 is set once, from
// the list stored for that option.
void admission_form::show_category_list() {
    if (Option1[0]->isChecked()) {
        Text10->set_text(primary_list);
    }
    if (Option1[1]->isChecked()) {
        Text10->set_text(safety_list);
    }
    if (Option1[2]->isChecked()) {
        Text10->set_text(reach_list);
    }
}

// Entries are copied exactly as typed, with no trimming or checking here, and each check box
// becomes 1 or 0; submit_form judges them.
void admission_form::Command1_Click() {
    student_profile profile;
    profile.Text1 = Text1->text().toStdString();
    profile.Text2 = Text2->text().toStdString();
    profile.Text21 = Text21->text().toStdString();
    profile.Text4 = Text4->text().toStdString();
    profile.Text5 = Text5->text().toStdString();
    profile.Text6 = Text6->text().toStdString();
    profile.Text7 = Text7->text().toStdString();
    profile.Text8 = Text8->text().toStdString();
    profile.Text12 = Text12->text().toStdString();
    profile.Check2 = Check2->isChecked() ? 1 : 0;
    profile.Check1 = Check1->isChecked() ? 1 : 0;

    // Carried out in the order returned: a show_category effect shows whatever lists a store_lists
    // effect before it has stored.
    for (const submit_effect& effect : submit_form(profile)) {
        carry_out(effect);
    }
}

// Dispatches one effect to the lambda for its type; the answer from a message box is not used.
void admission_form::carry_out(const submit_effect& effect) {
    std::visit(overloaded{
                   [this](const effect::message& message) {
                       app_.os.show_message_box(from_utf8(message.prompt), message.style, from_utf8(message.title));
                   },
                   [this](const effect::set_text& set) {
                       const QString text = from_utf8(set.text);
                       switch (set.control) {
                           // Text3 and Text9 are hidden, yet still take the values sent to them.
                           case effect::text_control::Text3:
                               Text3->setText(text);
                               break;
                           case effect::text_control::Text9:
                               Text9->setText(text);
                               break;
                           case effect::text_control::Text12:
                               Text12->setText(text);
                               break;
                           case effect::text_control::Text13:
                               Text13->set_text(text);
                               break;
                       }
                   },
                   [this](const effect::store_lists& lists) {
                       // Kept, so that a later option click or the primary print item can use them
                       // without another submission.
                       primary_list = from_utf8(lists.primary);
                       safety_list = from_utf8(lists.safety);
                       reach_list = from_utf8(lists.reach);
                   },
                   [this](const effect::show_category&) { show_category_list(); },
                   [this](const effect::make_available& available) {
                       switch (available.item) {
                           case effect::menu_item::print_all_menu:
                               print_all_menu->setEnabled(true);
                               break;
                           case effect::menu_item::print_primary_menu:
                               print_primary_menu->setEnabled(true);
                               break;
                       }
                   },
               },
               effect);
}

// Prints the whole results box in one print_line, then ends the document.
void admission_form::print_all_menu_Click() {
    app_.os.print_line(Text13->text());
    app_.os.EndDoc();
}

void admission_form::print_primary_menu_Click() {
    // Pointers, so the lists are read as they stand when the item is clicked.
    const QString* const bands[] = {&primary_list, &safety_list, &reach_list};
    const QString headings[] = {QStringLiteral("Primary Schools"), QStringLiteral("Safety Schools"),
                                QStringLiteral("Reach Schools")};
    // For each band: a heading, an empty line, the list and the dotted rule. Every band after the
    // first starts with two empty lines, so the three bands print as one document, ended once.
    for (int band = 0; band < 3; ++band) {
        if (band > 0) {
            app_.os.print_empty_line();
            app_.os.print_empty_line();
        }
        app_.os.print_line(headings[band]);
        app_.os.print_empty_line();
        app_.os.print_line(*bands[band]);
        app_.os.print_line(rule);
    }
    app_.os.EndDoc();
}

}  // namespace kestrane
