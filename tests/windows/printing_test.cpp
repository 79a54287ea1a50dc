// The printer layer: lines drawn on the pages of a PDF, read back with
// pdftotext; and the one message of a job that fails, naming the reason.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "common/fonts.h"
#include "common/printer.h"
#include "fake_platform.h"
#include "painted_while_waiting.h"
#include "pdf_words.h"

using namespace kestrane;
using kestrane::testing::fake_platform;
using kestrane::testing::painted_while_waiting;
using kestrane::testing::pdf_page;
using kestrane::testing::pdf_word;
using kestrane::testing::words_of;

namespace {

// The test's printer: the paper it prints on, what each step answers, and
// what it was handed. The steps run on the print thread.
struct test_printer {
    QPageLayout page{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36), QPageLayout::Point};
    QString open_failure;
    QString send_failure;
    QString folder;
    int made = 0;  // destinations, one per document
    int sent = 0;
    QStringList documents;  // a copy of each PDF it took
    int asked_without_wait_cursor = 0;
    // A step that waits for the server, which never answers: it returns
    // once the destination is abandoned.
    bool open_hangs = false;
    bool send_hangs = false;
    std::mutex lock;
    std::condition_variable changed;
    int abandoned = 0;
    bool hung = false;  // a step is waiting
};

class test_destination : public print_destination {
public:
    explicit test_destination(test_printer& printer) : printer_(printer) {}

    QString open() override {
        note_cursor();
        if (printer_.open_hangs) {
            return hang();
        }
        return printer_.open_failure;
    }

    QPageLayout page() const override { return printer_.page; }

    QString send(const QByteArray& pdf) override {
        note_cursor();
        ++printer_.sent;
        if (printer_.send_hangs) {
            return hang();
        }
        if (!printer_.send_failure.isEmpty()) {
            return printer_.send_failure;
        }
        const QString copy =
            QDir(printer_.folder).filePath(QString("document%1.pdf").arg(printer_.documents.size() + 1));
        QFile file(copy);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(pdf);
        }
        printer_.documents.append(copy);
        return {};
    }

    void abandon() override {
        const std::lock_guard<std::mutex> lock(printer_.lock);
        ++printer_.abandoned;
        printer_.changed.notify_all();
    }

private:
    QString hang() {
        std::unique_lock<std::mutex> lock(printer_.lock);
        printer_.hung = true;
        printer_.changed.wait(lock, [this] { return printer_.abandoned > 0; });
        printer_.hung = false;
        return "The step gave up.";
    }

    void note_cursor() {
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor == nullptr || cursor->shape() != Qt::WaitCursor) {
            ++printer_.asked_without_wait_cursor;
        }
    }

    test_printer& printer_;
};

// The words of a document, in reading order, run together.
QString all_text(const QList<pdf_page>& pages) {
    QString text;
    for (const pdf_page& page : pages) {
        for (const pdf_word& word : page.words) {
            text += word.text;
        }
    }
    return text;
}

// The tops of a page's printed lines.
QList<double> line_tops(const pdf_page& page) {
    QList<double> tops;
    for (const pdf_word& word : page.words) {
        if (tops.isEmpty() || qAbs(word.y_min - tops.back()) > 0.5) {
            tops.append(word.y_min);
        }
    }
    return tops;
}

// A line of 609 characters, words and blanks as in the results.
QString long_line() {
    QString text;
    for (int college = 1; text.size() < 609; ++college) {
        text += QString(" %1%  College of the Liberal Arts %2").arg(college % 100).arg(college);
    }
    text.truncate(609);
    return text;
}

QString without_blanks(QString text) {
    text.remove(QRegularExpression("\\s"));
    return text;
}

}  // namespace

class printing_test : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<fake_platform> os;
    std::unique_ptr<test_printer> printer_state;

    destination_factory destinations() {
        return [this] {
            ++printer_state->made;
            return std::make_unique<test_destination>(*printer_state);
        };
    }

    // The pages of a printed document, each a list of lines; pdftotext
    // spaces words its own way, so runs of blanks read as one and the ends of
    // lines are trimmed. The empty lines after a page's last line are dropped.
    static QList<QStringList> pages_of(const QString& file) {
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", file, "-"});
        if (!pdftotext.waitForFinished() || pdftotext.exitCode() != 0) {
            return {};
        }
        QList<QStringList> pages;
        const QStringList page_texts = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
        for (const QString& page_text : page_texts) {
            QStringList page;
            for (const QString& text : page_text.split('\n')) {
                page.append(text.simplified());
            }
            while (!page.isEmpty() && page.back().isEmpty()) {
                page.removeLast();
            }
            if (!page.isEmpty()) {
                pages.append(page);
            }
        }
        return pages;
    }

    struct line_places {
        double top = 0.0;    // of the first line on a page
        double pitch = 0.0;  // from one line to the next
    };

    // Where lines sit on the test printer's pages, read from a document of
    // two lines.
    line_places measure_lines() {
        line_printer printer(*os, destinations());
        printer.print_line("first\r\nsecond");
        printer.EndDoc();
        const QList<pdf_page> pages = words_of(printer_state->documents.back());
        if (pages.size() != 1 || pages[0].words.size() != 2) {
            return {};
        }
        return {pages[0].words[0].y_min, pages[0].words[1].y_min - pages[0].words[0].y_min};
    }

    // Makes the test printer's paper hold 71 lines and half a line more.
    line_places paper_of_71_lines() {
        const line_places places = measure_lines();
        const QMarginsF margins = printer_state->page.margins(QPageLayout::Point);
        const double height = margins.top() + 71.5 * places.pitch + margins.bottom();
        printer_state->page.setPageSize(QPageSize(QSizeF(210.0, height * 25.4 / 72.0), QPageSize::Millimeter));
        return places;
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        install_fonts();
    }

    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        os = std::make_unique<fake_platform>();
        printer_state = std::make_unique<test_printer>();
        printer_state->folder = folder->path();
    }

    void cleanup() { QVERIFY(QApplication::overrideCursor() == nullptr); }

    // The bands document of the main window, with one band empty.
    void lines_in_order_with_their_empty_lines() {
        line_printer printer(*os, destinations());
        const QString rule = ".............................";
        printer.print_line("Primary Schools");
        printer.print_empty_line();
        printer.print_line(" 55%  First College\r\n 47%  Second College\r\n");
        printer.print_line(rule);
        printer.print_empty_line();
        printer.print_empty_line();
        printer.print_line("Reach Schools");
        printer.print_empty_line();
        printer.print_line("");
        printer.print_line(rule);
        printer.EndDoc();

        QCOMPARE(printer_state->documents.size(), 1);
        const QList<QStringList> pages = pages_of(printer_state->documents[0]);
        QCOMPARE(pages.size(), 1);
        const QStringList expected = {"Primary Schools",
                                      "",
                                      "55% First College",
                                      "47% Second College",
                                      "",
                                      rule,
                                      "",
                                      "",
                                      "Reach Schools",
                                      "",
                                      "",
                                      rule};
        QCOMPARE(pages[0], expected);
        QVERIFY(os->boxes.empty());
        // The printer was asked under the wait cursor, and it went after.
        QCOMPARE(printer_state->asked_without_wait_cursor, 0);
    }

    void every_line_break_starts_a_line() {
        line_printer printer(*os, destinations());
        printer.print_line("one\ntwo\rthree\r\n\r\nfive");
        printer.EndDoc();
        QCOMPARE(pages_of(printer_state->documents[0]), (QList<QStringList>{{"one", "two", "three", "", "five"}}));
    }

    // Lines past the end of a page go on the next, in order.
    void a_long_text_takes_a_second_page() {
        line_printer printer(*os, destinations());
        QString text;
        for (int i = 1; i <= 153; ++i) {
            text += QString(" %1%  College %2\r\n").arg(i % 100).arg(i);
        }
        printer.print_line(text);
        printer.EndDoc();

        const QList<QStringList> pages = pages_of(printer_state->documents[0]);
        QVERIFY(pages.size() >= 2);
        QStringList lines;
        for (const QStringList& page : pages) {
            QVERIFY(!page.front().isEmpty());  // a page starts with a college, not a gap
            lines += page;
        }
        QCOMPARE(lines.size(), 153);
        for (int i = 1; i <= 153; ++i) {
            QCOMPARE(lines[i - 1], QString("%1% College %2").arg(i % 100).arg(i));
        }
    }

    // Each EndDoc ends a document; the next print begins another. EndDoc
    // with nothing printed opens none.
    void each_job_is_a_document_of_its_own() {
        line_printer printer(*os, destinations());
        printer.EndDoc();
        QCOMPARE(printer_state->made, 0);
        for (int job = 0; job < 2; ++job) {
            printer.print_line("Same text");
            printer.EndDoc();
        }
        QCOMPARE(printer_state->made, 2);
        QCOMPARE(printer_state->documents.size(), 2);
        QCOMPARE(pages_of(printer_state->documents[0]), (QList<QStringList>{{"Same text"}}));
        QCOMPARE(pages_of(printer_state->documents[1]), (QList<QStringList>{{"Same text"}}));
    }

    void a_line_wider_than_the_page_continues_on_the_next_data() {
        QTest::addColumn<QStringList>("texts");  // one print_line each
        QTest::addColumn<bool>("broken_after_words");
        const QString words = long_line();
        QString digits;
        while (digits.size() < 609) {
            digits += QString::number(digits.size() % 10);
        }
        QTest::newRow("609 characters of words") << QStringList{words} << true;
        QTest::newRow("609 characters without a blank") << QStringList{digits} << false;
        QTest::newRow("a long line inside a text")
            << QStringList{"Primary Schools", " 55%  First College\r\n" + words + "\r\n 47%  Second College"} << true;
    }

    // Every character of the text reaches the paper, none past the right
    // margin, a text with blanks broken between its words.
    void a_line_wider_than_the_page_continues_on_the_next() {
        QFETCH(QStringList, texts);
        QFETCH(bool, broken_after_words);
        line_printer printer(*os, destinations());
        for (const QString& text : texts) {
            printer.print_line(text);
        }
        printer.EndDoc();

        const QList<pdf_page> pages = words_of(printer_state->documents[0]);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(all_text(pages), without_blanks(texts.join(QString())));
        QStringList printed_words;
        for (const pdf_word& word : pages[0].words) {
            QVERIFY2(word.x_max <= pages[0].width - 36.0 + 0.5, qPrintable(word.text));
            printed_words.append(word.text);
        }
        QVERIFY(line_tops(pages[0]).size() > 3 * texts.size());
        if (broken_after_words) {
            QCOMPARE(printed_words, texts.join(' ').split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
        }
    }

    // A long line near the end of a page goes on over the page break.
    void continuation_lines_go_on_the_next_page() {
        const line_places places = paper_of_71_lines();
        QVERIFY(places.pitch > 0.0);
        line_printer printer(*os, destinations());
        for (int line = 1; line <= 70; ++line) {
            printer.print_line(QString("Line %1").arg(line));
        }
        printer.print_line(long_line());
        printer.EndDoc();

        const QList<pdf_page> pages = words_of(printer_state->documents.back());
        QCOMPARE(pages.size(), 2);
        QCOMPARE(line_tops(pages[0]).size(), 71);
        QVERIFY(qAbs(line_tops(pages[1]).front() - places.top) < 0.5);
        QString expected;
        for (int line = 1; line <= 70; ++line) {
            expected += QString("Line%1").arg(line);
        }
        QCOMPARE(all_text(pages), expected + without_blanks(long_line()));
    }

    void empty_lines_past_the_end_of_a_page_begin_the_next_data() {
        QTest::addColumn<bool>("inside_a_text");
        QTest::newRow("print_empty_line") << false;
        QTest::newRow("empty lines inside a text") << true;
    }

    // 70 lines, 3 empty lines and a line on paper that holds 71 lines: the
    // first empty line ends page 1, page 2 starts with the other two.
    void empty_lines_past_the_end_of_a_page_begin_the_next() {
        QFETCH(bool, inside_a_text);
        const line_places places = paper_of_71_lines();
        QVERIFY(places.pitch > 0.0);
        line_printer printer(*os, destinations());
        for (int line = 1; line <= 70; ++line) {
            printer.print_line(QString("Line %1").arg(line));
        }
        if (inside_a_text) {
            printer.print_line("\r\n\r\n\r\nLast line");
        } else {
            for (int line = 0; line < 3; ++line) {
                printer.print_empty_line();
            }
            printer.print_line("Last line");
        }
        printer.EndDoc();

        const QList<pdf_page> pages = words_of(printer_state->documents.back());
        QCOMPARE(pages.size(), 2);
        QCOMPARE(line_tops(pages[0]).size(), 70);
        QCOMPARE(pages[1].words.size(), 2);
        QCOMPARE(pages[1].words[0].text, QString("Last"));
        const double expected = places.top + 2.0 * places.pitch;
        QVERIFY2(qAbs(pages[1].words[0].y_min - expected) < 0.5,
                 qPrintable(QString("page 2 starts at %1 pt, expected %2").arg(pages[1].words[0].y_min).arg(expected)));
    }

    void empty_lines_at_the_end_make_no_empty_sheet_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("empty_lines");
        QTest::newRow("a full page, then 3 empty lines") << 71 << 3;
        QTest::newRow("one empty line and nothing else") << 0 << 1;
    }

    // Empty lines that would fall on a page of their own make no page; a
    // document of nothing but an empty line is one blank page.
    void empty_lines_at_the_end_make_no_empty_sheet() {
        QFETCH(int, lines);
        QFETCH(int, empty_lines);
        paper_of_71_lines();
        line_printer printer(*os, destinations());
        for (int line = 1; line <= lines; ++line) {
            printer.print_line(QString("Line %1").arg(line));
        }
        for (int line = 0; line < empty_lines; ++line) {
            printer.print_empty_line();
        }
        printer.EndDoc();

        const QList<pdf_page> pages = words_of(printer_state->documents.back());
        QCOMPARE(pages.size(), 1);
        QCOMPARE(line_tops(pages[0]).size(), lines);
    }

    void failures_data() {
        QTest::addColumn<QString>("open_failure");
        QTest::addColumn<QString>("send_failure");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("sent_per_job");
        QTest::newRow("no default printer") << "No default printer is set up."
                                            << ""
                                            << "No default printer is set up. Nothing was printed." << 0;
        QTest::newRow("the print server does not answer")
            << "The print server did not answer."
            << ""
            << "The print server did not answer. Nothing was printed." << 0;
        QTest::newRow("the printer refuses the job")
            << ""
            << "The printer \"Office\" is not accepting jobs."
            << "The printer \"Office\" is not accepting jobs. Nothing was printed." << 1;
    }

    // One message per job, with the wait cursor gone; the rest of the job
    // does nothing and the next job tries again.
    void failures() {
        QFETCH(QString, open_failure);
        QFETCH(QString, send_failure);
        QFETCH(QString, prompt);
        QFETCH(int, sent_per_job);
        printer_state->open_failure = open_failure;
        printer_state->send_failure = send_failure;
        int boxes_under_wait_cursor = 0;
        os->while_box_open = [&boxes_under_wait_cursor](const auto&) {
            boxes_under_wait_cursor += QApplication::overrideCursor() != nullptr ? 1 : 0;
        };
        os->answers = {answer_ok, answer_ok};
        line_printer printer(*os, destinations());
        for (int job = 1; job <= 2; ++job) {
            printer.print_line("Primary Schools");
            printer.print_empty_line();
            printer.print_line("a\r\nb");
            printer.EndDoc();
            QCOMPARE(printer_state->made, job);
            QCOMPARE(printer_state->sent, job * sent_per_job);
            QCOMPARE(os->boxes.size(), static_cast<std::size_t>(job));
            QCOMPARE(os->boxes.back().prompt, prompt);
            QCOMPARE(os->boxes.back().title, QString("Printing failed"));
            QCOMPARE(os->boxes.back().style, style_ok);
        }
        QCOMPARE(boxes_under_wait_cursor, 0);
        QCOMPARE(printer_state->asked_without_wait_cursor, 0);
        QVERIFY(printer_state->documents.isEmpty());
    }

    void the_document_never_touches_the_disk_data() {
        QTest::addColumn<bool>("folder_is_a_file");
        // No file can go in it, even for root.
        QTest::newRow("a file where the temporary folder should be") << true;
        QTest::newRow("an empty temporary folder") << false;
    }

    // The document is made in memory: a temporary folder where no file can
    // go changes nothing, and nothing is written there.
    void the_document_never_touches_the_disk() {
        QFETCH(bool, folder_is_a_file);
        const bool had_temporary_folder = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray temporary_folder = qgetenv("TMPDIR");
        const auto restore_temporary_folder = qScopeGuard([&] {
            if (had_temporary_folder) {
                qputenv("TMPDIR", temporary_folder);
            } else {
                qunsetenv("TMPDIR");
            }
        });
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        QString folder_name = temporary.path();
        if (folder_is_a_file) {
            folder_name = temporary.filePath("not a folder");
            QFile not_a_folder(folder_name);
            QVERIFY(not_a_folder.open(QIODevice::WriteOnly));
        }
        qputenv("TMPDIR", folder_name.toUtf8());

        line_printer printer(*os, destinations());
        printer.print_line("Primary Schools");
        printer.EndDoc();

        QVERIFY(os->boxes.empty());
        QCOMPARE(printer_state->documents.size(), 1);
        QCOMPARE(pages_of(printer_state->documents[0]), (QList<QStringList>{{"Primary Schools"}}));
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 folder_is_a_file ? QStringList{"not a folder"} : QStringList());
    }

    void a_silent_printer_is_given_up_at_the_deadline_data() {
        QTest::addColumn<bool>("while_finding_it");
        QTest::newRow("while the printer is looked for") << true;
        QTest::newRow("while the document is handed over") << false;
    }

    // A printer that never answers: the windows are painted and the wait
    // cursor shows while the program waits; at the deadline the printer is
    // abandoned, one message says it did not answer, and the next job tries
    // again.
    void a_silent_printer_is_given_up_at_the_deadline() {
        QFETCH(bool, while_finding_it);
        (while_finding_it ? printer_state->open_hangs : printer_state->send_hangs) = true;
        painted_while_waiting painted([this] {
            const std::lock_guard<std::mutex> lock(printer_state->lock);
            return printer_state->hung;
        });
        QVERIFY(painted.show());
        painted.start(50);

        os->answers = {answer_ok};
        line_printer printer(*os, destinations(), std::chrono::milliseconds(1500));
        QElapsedTimer waited;
        waited.start();
        printer.print_line("Primary Schools");
        printer.EndDoc();
        const qint64 milliseconds = waited.elapsed();

        QVERIFY2(milliseconds >= 1400 && milliseconds < 5000, qPrintable(QString("%1 ms").arg(milliseconds)));
        QCOMPARE(printer_state->abandoned, 1);
        QVERIFY(!printer_state->hung);
        QVERIFY2(painted.ticks >= 10, qPrintable(QString::number(painted.ticks)));
        QCOMPARE(painted.ticks_with_wait_cursor, painted.ticks);
        QCOMPARE(painted.repainted, painted.ticks);
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].prompt, QString("The print server did not answer. Nothing was printed."));
        QVERIFY(printer_state->documents.isEmpty());

        printer_state->open_hangs = printer_state->send_hangs = false;
        printer.print_line("Primary Schools");
        printer.EndDoc();
        QCOMPARE(printer_state->documents.size(), 1);
        QCOMPARE(os->boxes.size(), std::size_t{1});
    }

    // A print that reaches the window thread while the printer is asked, as
    // a screen reader may press a menu item, prints nothing and leaves the
    // job under way as it was.
    void printing_while_the_printer_is_asked_does_nothing() {
        printer_state->open_hangs = true;
        line_printer printer(*os, destinations(), std::chrono::milliseconds(1000));
        int tries = 0;
        QTimer meanwhile;
        QObject::connect(&meanwhile, &QTimer::timeout, [&] {
            ++tries;
            printer.print_line("Another job");
            printer.print_empty_line();
            printer.EndDoc();
        });
        meanwhile.start(100);
        os->answers = {answer_ok};
        printer.print_line("Primary Schools");
        meanwhile.stop();
        printer.EndDoc();

        QVERIFY(tries >= 3);
        QCOMPARE(printer_state->made, 1);
        QCOMPARE(printer_state->abandoned, 1);
        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].prompt, QString("The print server did not answer. Nothing was printed."));
    }
};

QTEST_MAIN(printing_test)
#include "printing_test.moc"
