// The printer layer: lines drawn on pages of a printer, read back from a PDF
// with pdftotext; and the one message when there is no printer.
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>

#include "common/fonts.h"
#include "common/printer.h"
#include "fake_platform.h"

using namespace kestrane;
using kestrane::testing::fake_platform;

class printing_test : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<fake_platform> os;
    QStringList documents;  // the files printed to, one per document

    // Each document goes to a PDF file of its own.
    line_printer::printer_factory pdf_printers() {
        return [this] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            const QString file = folder->filePath(QString("document%1.pdf").arg(documents.size() + 1));
            printer->setOutputFileName(file);
            documents.append(file);
            return printer;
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
        documents.clear();
    }

    // The bands document of the main window, with one band empty.
    void lines_in_order_with_their_empty_lines() {
        line_printer printer(*os, pdf_printers());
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

        QCOMPARE(documents.size(), 1);
        const QList<QStringList> pages = pages_of(documents[0]);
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
    }

    void every_line_break_starts_a_line() {
        line_printer printer(*os, pdf_printers());
        printer.print_line("one\ntwo\rthree\r\n\r\nfive");
        printer.EndDoc();
        QCOMPARE(pages_of(documents[0]), (QList<QStringList>{{"one", "two", "three", "", "five"}}));
    }

    // Lines past the end of a page go on the next, in order.
    void a_long_text_takes_a_second_page() {
        line_printer printer(*os, pdf_printers());
        QString text;
        for (int i = 1; i <= 153; ++i) {
            text += QString(" %1%  College %2\r\n").arg(i % 100).arg(i);
        }
        printer.print_line(text);
        printer.EndDoc();

        const QList<QStringList> pages = pages_of(documents[0]);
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
        line_printer printer(*os, pdf_printers());
        printer.EndDoc();
        QCOMPARE(documents.size(), 0);
        for (int job = 0; job < 2; ++job) {
            printer.print_line("Same text");
            printer.EndDoc();
        }
        QCOMPARE(documents.size(), 2);
        QCOMPARE(pages_of(documents[0]), (QList<QStringList>{{"Same text"}}));
        QCOMPARE(pages_of(documents[1]), (QList<QStringList>{{"Same text"}}));
    }

    void failures_data() {
        QTest::addColumn<bool>("printer_exists");
        QTest::newRow("no default printer") << false;
        QTest::newRow("the printer cannot be opened") << true;
    }

    // One message per job; the rest of the job does nothing and the next job
    // tries again.
    void failures() {
        QFETCH(bool, printer_exists);
        int made = 0;
        line_printer printer(*os, [&made, printer_exists, this]() -> std::unique_ptr<QPrinter> {
            ++made;
            if (!printer_exists) {
                return nullptr;
            }
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(folder->filePath("missing folder/document.pdf"));
            return printer;
        });
        os->answers = {answer_ok, answer_ok};
        for (int job = 1; job <= 2; ++job) {
            printer.print_line("Primary Schools");
            printer.print_empty_line();
            printer.print_line("a\r\nb");
            printer.EndDoc();
            QCOMPARE(made, job);
            QCOMPARE(os->boxes.size(), static_cast<std::size_t>(job));
            QCOMPARE(os->boxes.back().title, QString("Printing failed"));
            QCOMPARE(os->boxes.back().style, style_ok);
            QVERIFY(!os->boxes.back().prompt.isEmpty());
        }
        QVERIFY(!QFile::exists(folder->filePath("missing folder/document.pdf")));
    }
};

QTEST_MAIN(printing_test)
#include "printing_test.moc"
