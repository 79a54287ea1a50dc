/*
 * Holds the long texts for the Help menu's guidance items and shows each in a message box through
 * the platform. The primary and selective texts are returned whole; the selective text ends with
 * the search engine address and a full stop. The tips prompt joins four tips, the first of which
 * names both addresses. Each show_ function builds its text anew on every call and passes it with
 * a fixed style and title.
 */
#include "guidance/guidance_messages.h"

#include <QStringList>

namespace kestrane {

// One paragraph with no line breaks; the percentage bands it gives are text only, and nothing in
// this file checks them against the result lists.
QString primary_help_text() {
    return QStringLiteral(
        "After you know your probabilities of admission, then what?  Notice the radio bottoms on the Probablity of "
        "Admissions portion of the screen.  Use the radion buttons to select either Primary, Safety, or Reach "
        "Schools.  Primary schools are ones where you have a good chance of being admitted - that is between 40 "
        "percent and 60 percent.  Your profile matches up well with these schools.  Safety schools are ones that "
        "you have an excellent chance of getting in to - that is between 61 percent and 85 percent.  Finally, Reach "
        "schools are ones that you have a lower chance of getting in - between 10 percent and 40 percent.  So where "
        "should you apply?  We recommend that you pick at least three Primary schools, two Safety schools, and two "
        "or more Reach schools.  If you feel you stand out from other applicants you can be more aggressive and "
        "apply to more Reach schools.  Conversely, if you feel you are an average Joe applicant, it may be prudent "
        "to save your application fees and not apply to Reach schools.");
}

// A literal, then the address constant, then a full stop; fromLatin1 is enough because the address
// is plain ASCII.
QString selective_help_text() {
    return QStringLiteral(
               "If you're applying to the most selective colleges such as Princeton, Harvard, and Yale, you may be "
               "baffled at your low probability of admission - even though you may have SAT scores equal to the "
               "average student admitted to those schools.  These schools look at other factors besides your SAT "
               "scores and class rank, such as the content of your application.  Your answers to the essay questions "
               "will be very important.  To get in to these hyper-competitive schools, you need to write compelling "
               "essays that seperate you from the other applicants.  For advice on essay writing look up admissions "
               "essays under a search engine such as Yahoo! - ") +
           QString::fromLatin1(search_engine_address) + QStringLiteral(".");
}

QString best_tips_prompt() {
    // The bookstore address comes first and the search engine address second, each between literal
    // pieces; the other three tips are single literals.
    const QString tip1 =
        QStringLiteral(
            "1). The number one mistake students make is waiting to the last minute to write their college "
            "admissions essays. Write your college admissions essays early!  Get feedback and improve them.  For "
            "the most selective colleges, your essays are vital.  Please also consider buying books and using "
            "online essay services.  For a listing of books go to ") +
        QString::fromLatin1(bookstore_address) +
        QStringLiteral(" and search for college admission essays.  For a list of online services go to Yahoo! ") +
        QString::fromLatin1(search_engine_address) + QStringLiteral(" and search for admission essays.");
    const QString tip2 = QStringLiteral(
        "2). Become very active in class.  Show your teacher you care about learning for learning sake.  Do "
        "outside work on your own, then show your teacher.  Selective colleges are looking for self-motivated "
        "students.");
    const QString tip3 = QStringLiteral(
        "3). Study for the SATII exams.  The SATII exams are achievement tests that you can definitely study for.  "
        "For every 30 points you can increase your average SATII score your probability of admission increases by "
        "about 50%!");
    const QString tip4 =
        QStringLiteral("4). Study for the SAT exams. Improve by 30 points to increase your admission chances by 50%.");
    // Two carriage returns leave one blank line between tips.
    const QString between = QStringLiteral("\r\r");
    // operator+ joins from left to right, so the tips appear in the order of the sum.
    return tip1 + between + tip2 + between + tip3 + between + tip4;
}

// Shown with the information style, like the selective help box.
void show_primary_guidance(platform& os) {
    os.show_message_box(primary_help_text(), style_ok_information,
                        QStringLiteral("Primary, Saftey, and Reach Schools help"));
}

// The one guidance box that uses plain style_ok, without the information style.
void show_best_tips(platform& os) {
    os.show_message_box(best_tips_prompt(), style_ok, QStringLiteral("How to improve your admissions chances"));
}

void show_selective_guidance(platform& os) {
    // The title is passed last, after the text and the style, as in the other two.
    os.show_message_box(selective_help_text(), style_ok_information, QStringLiteral("Most Selective Colleges Help"));
}

}  // namespace kestrane
