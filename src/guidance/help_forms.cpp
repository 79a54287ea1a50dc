/*
 * Builds the three help windows on one shared base. Each window gets a fixed size from its
 * definition, a read-only text box Text1 and an OK button Command1, which hides the window through
 * a pointer to its slot in the program. The subclasses differ only in definition and text. The SAT
 * and extracurricular texts are set once in the constructor, while the class rank text is joined
 * from its lines on each load. Loading centres the window with the definition's vertical offset.
 */
#include "guidance/help_forms.h"

#include <QStringList>

#include "common/fonts.h"
#include "common/twips.h"

namespace kestrane {

namespace {

// CRLF, the same line end the other two texts use inside their literals.
const QString line_end = QStringLiteral("\r\n");

// The lines of the class rank help text; the Load handler joins them.
const QStringList class_rank_lines = {
    QStringLiteral("Case One - Your class rank is available and you're not interested in Princeton"),
    QStringLiteral("     Fill in your class rank and class size, leave your GPA blank."),
    QString(),
    QStringLiteral("Case Two - Your class rank is available and you ARE interested in Princeton"),
    QStringLiteral(
        "     Fill in your class rank and class size. Also compute your unweighted GPA for tenth, eleventh, and "
        "twelfth grade.  Use the scale A = 4.0, B = 3.0, etc."),
    QString(),
    QStringLiteral("Case Three - Your school doesn't compute a class rank."),
    QStringLiteral(
        "     Leave your class rank and class size blank.  Also, compute your unweighted GPA for ninth, tenth, "
        "eleventh, and twelfth grade.  Use the scale A = 4.0, B = 3.0, etc."),
};

const QString SAT_text = QStringLiteral(
    "Fill in your highest math SAT and your highest verbal SAT - e.g. 600 , 600\r\n"
    "\r\n"
    "Fill in your top three SATII scores - e.g. 610, 700, 650.  If you haven't taken the SATII tests leave the boxes "
    "blank.  Be aware that many colleges require SATII exams.\r\n");

const QString extracurricular_text = QStringLiteral(
    "Your extracurricular rank is a number between one and nine.  Nine is extraordinary, five is average, and one is "
    "very poor.\r\n"
    "\r\n"
    "Below is the scale used by extremely competitive colleges such as the Ivy League.  If you are applying to less "
    "competitive schools adjust your rank upwards - you're measuring your extracurricular rank against those applying "
    "to the same colleges you are.\r\n"
    "\r\n"
    "Rank 9 (highest)  Truly extraordinary  accomplishments, overcoming obstacles\r\n"
    "Rank 8 Truly extraordinary  accomplishments for hs student \r\n"
    "Rank 7  probably national recognition - national awards\r\n"
    "Rank 6   big commitment - with regional/national recognition - e.g. nearly professional musician\r\n"
    "Rank 5 (average) quite involved - e.g. cocaptain two sports + Eagle Scout +  chief editor HS paper\r\n"
    "Rank 4  good involvement - not much leadership  e.g. member three varsity teams\r\n"
    "Rank 3  fair involvement - little leadership\"\r\n"
    "Rank 2  low involvement - maybe negative personality traits\r\n"
    "Rank 1 (lowest)  very little involvement or negative personality\r\n");

// Read-only, without scroll bars, wrapped between words.
constexpr multi_line_box_settings help_text_box{
    .read_only = true, .vertical_scroll_bar = Qt::ScrollBarAlwaysOff, .wrap = QTextOption::WordWrap};

// Caption, client area, Text1 and Command1 places, vertical offset.
constexpr help_form::definition class_rank_window{
    "Class Rank and GPA (Grade Point Average) Help", 8445, 3615, 300, 240, 7815, 2655, 4080, 3120, 400.0F};
// For example, the SAT window is 8445 by 2115 twips, its text sits at 360, 240 with size 7815 by
// 1335, its button is at 3960, 1680, and its offset is 500.
constexpr help_form::definition SAT_window{"SATI and SATII Help", 8445, 2115, 360, 240, 7815, 1335, 3960, 1680, 500.0F};
constexpr help_form::definition extracurricular_window{
    " Extracurricular Rank Help", 8445, 5460, 315, 360, 7815, 4455, 3840, 4950, -200.0F};

}  // namespace

// The slot is a pointer to member, so the button reaches this window's own slot in the program
// when it is clicked.
help_form::help_form(program& app, form_slot program::*slot, const definition& window)
    : form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      app_(app),
      slot_(slot),
      offset_(window.offset) {
    setWindowTitle(QString::fromLatin1(window.caption));
    setFixedSize(twips_to_size(window.client_width, window.client_height));

    // Created in tab order: the text first, so it holds the focus on opening.
    Text1 = new multi_line_box(this, help_text_box);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips_rect(window.text_left, window.text_top, window.text_width, window.text_height));
    Text1->setFont(window_font("MS Reference Serif", 8.25));

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // The button is 750 by 375 twips in every help window; only its place comes from the
    // definition.
    Command1->setGeometry(twips_rect(window.button_left, window.button_top, 750, 375));
    // Enter and Esc press nothing.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    // The lambda captures this; the button is a child of the window and is destroyed with it, so
    // the lambda cannot outlive the window.
    connect(Command1, &QPushButton::clicked, this, [this] { (app_.*slot_).Hide(); });

    setTabOrder(Text1, Command1);
    Text1->setFocus();
}

// The base load only centres; class_rank_help_form adds its text after calling this.
void help_form::on_load() { center_on_screen(app_.os, offset_); }

class_rank_help_form::class_rank_help_form(program& app)
    : help_form(app, &program::class_rank_help_form, class_rank_window) {}

void class_rank_help_form::on_load() {
    help_form::on_load();
    // Built from nothing on every load, so the box holds the eight lines once.
    help_text_ = class_rank_lines.join(line_end);
    Text1->set_text(help_text_);
}

SAT_help_form::SAT_help_form(program& app) : help_form(app, &program::SAT_help_form, SAT_window) {
    // Set once here; this class keeps the base on_load, which only centres, so a reload keeps the
    // text.
    Text1->set_text(SAT_text);
}

extracurricular_rank_help_form::extracurricular_rank_help_form(program& app)
    : help_form(app, &program::extracurricular_rank_help_form, extracurricular_window) {
    // Like the SAT text, this is set only at construction and is not rebuilt on load.
    Text1->set_text(extracurricular_text);
}

}  // namespace kestrane
