/*
 * Checks the three guidance message boxes against a fake_platform that records each box's title,
 * style and prompt and answers from a queue the test fills. Each handler is called with the
 * platform, and the checks read back os.boxes: how many boxes there are, each box's fields, and
 * each prompt's length and line breaks. The lengths that include the two address constants are
 * computed from those constants at start-up, so the checks follow whatever text they hold. Each
 * test queues one answer_ok for every box it expects to open.
 */
#include "guidance/guidance_messages.h"

#include <QStringList>
#include <QtTest/QtTest>
#include <cstring>
#include <functional>

#include "fake_platform.h"

using namespace kestrane;
using kestrane::testing::fake_platform;

namespace {

using handler = void (*)(platform&);

// Measured at run time, so the expected prompt lengths follow whatever the address constants
// contain.
const int search_engine_length = static_cast<int>(std::strlen(search_engine_address));
const int bookstore_length = static_cast<int>(std::strlen(bookstore_address));
// The exact primary text. primary_text_is_one_paragraph compares it character for character, so
// any change to the shown text must be made here as well.
const QString primary_text = QStringLiteral(
    "After you know your probabilities of admission, then what?  Notice the radio bottoms on the "
    "Probablity of Admissions portion of the screen.  Use the radion buttons to select either Primary, "
    "Safety, or Reach Schools.  Primary schools are ones where you have a good chance of being admitted "
    "- that is between 40 percent and 60 percent.  Your profile matches up well with these schools.  "
    "Safety schools are ones that you have an excellent chance of getting in to - that is between 61 "
    "percent and 85 percent.  Finally, Reach schools are ones that you have a lower chance of getting in "
    "- between 10 percent and 40 percent.  So where should you apply?  We recommend that you pick at "
    "least three Primary schools, two Safety schools, and two or more Reach schools.  If you feel you "
    "stand out from other applicants you can be more aggressive and apply to more Reach schools.  "
    "Conversely, if you feel you are an average Joe applicant, it may be prudent to save your "
    "application fees and not apply to Reach schools.");

// The fixed 463 characters of tip 1 plus both inserted addresses. For example, two 20-character
// addresses would give 503.
const int tip1_length = 463 + search_engine_length + bookstore_length;

}  // namespace

// Registers the function-pointer type so the QTest data columns can hold a handler.
Q_DECLARE_METATYPE(handler)

class guidance_messages_test : public QObject {
    Q_OBJECT

private slots:
    void boxes_data() {
        QTest::addColumn<handler>("show");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("length");
        QTest::newRow("primary") << handler(&show_primary_guidance) << "Primary, Saftey, and Reach Schools help" << 64
                                 << 1004;
        // Four tips joined by three "\r\r" separators add 3 * 2 characters to the four tip
        // lengths.
        QTest::newRow("best tips") << handler(&show_best_tips) << "How to improve your admissions chances" << 0
                                   << tip1_length + 209 + 221 + 92 + 3 * 2;
        // The fixed 640 characters plus the search engine address, which the text ends with.
        QTest::newRow("selective") << handler(&show_selective_guidance) << "Most Selective Colleges Help" << 64
                                   << 640 + search_engine_length;
    }

    // One box per choice, the same every time, whatever came before; no text
    // holds a line feed.
    void boxes() {
        QFETCH(handler, show);
        QFETCH(QString, title);
        QFETCH(int, style);
        QFETCH(int, length);

        fake_platform os;
        os.answers = {answer_ok, answer_ok};
        // Calls the row's handler, then the primary one, then the row's handler again. Boxes 0 and
        // 2 both come from the row's handler with another box between them, which shows that its
        // output does not depend on what came before.
        show(os);
        show_primary_guidance(os);
        // The first two answers are used up by the first two boxes, so the third call gets an
        // answer of its own.
        os.answers = {answer_ok};
        show(os);

        // Exactly three boxes: one per call, none extra.
        QCOMPARE(os.boxes.size(), std::size_t{3});
        for (const std::size_t box : {std::size_t{0}, std::size_t{2}}) {
            QCOMPARE(os.boxes[box].title, title);
            QCOMPARE(os.boxes[box].style, style);
            QCOMPARE(os.boxes[box].prompt.size(), length);
            QVERIFY(!os.boxes[box].prompt.contains('\n'));
        }
        // Beyond equal length, the repeated box must have the very same text.
        QCOMPARE(os.boxes[2].prompt, os.boxes[0].prompt);
        QCOMPARE(os.end_program_calls, 0);
    }

    // Four tips in order, exactly two carriage returns between two of them
    // and nothing after the last.
    void tips_join() {
        fake_platform os;
        os.answers = {answer_ok};
        show_best_tips(os);
        const QString prompt = os.boxes.at(0).prompt;

        // Six carriage returns are exactly the three "\r\r" separators. The loop below then proves
        // that no tip holds a further one.
        QCOMPARE(prompt.count('\r'), 6);
        // Splitting on the separator must give four pieces, so nothing follows the last tip.
        const QStringList tips = prompt.split("\r\r");
        QCOMPARE(tips.size(), 4);
        const QList<int> lengths = {tip1_length, 209, 221, 92};
        for (int tip = 0; tip < 4; ++tip) {
            // The tips are numbered "1). " to "4). " in order.
            QVERIFY(tips[tip].startsWith(QString("%1). ").arg(tip + 1)));
            QCOMPARE(tips[tip].size(), lengths[tip]);
            QVERIFY(!tips[tip].contains('\r'));
        }
        QVERIFY(prompt.endsWith("increase your admission chances by 50%."));
        QVERIFY(tips[0].contains(QString(" go to %1 and search for college admission essays.").arg(bookstore_address)));
        // Tip 1 ends with the search engine sentence, and the selective text checked below ends
        // with the same address.
        QVERIFY(tips[0].endsWith(QString("Yahoo! %1 and search for admission essays.").arg(search_engine_address)));
    }

    // The search engine the selective-colleges text ends with is the one
    // tip 1 names.
    void selective_text_ends_with_the_search_engine() {
        fake_platform os;
        os.answers = {answer_ok};
        show_selective_guidance(os);
        const QString prompt = os.boxes.at(0).prompt;
        QVERIFY(prompt.endsWith(QString("such as Yahoo! - %1.").arg(search_engine_address)));
        // Unlike the tips, the selective text is one paragraph with no carriage return.
        QVERIFY(!prompt.contains('\r'));
        QVERIFY(prompt.startsWith("If you're applying to the most selective colleges"));
    }

    void primary_text_is_one_paragraph() {
        fake_platform os;
        os.answers = {answer_ok};
        show_primary_guidance(os);
        QCOMPARE(os.boxes.at(0).prompt, primary_text);
    }
};

QTEST_MAIN(guidance_messages_test)
#include "guidance_messages_test.moc"
