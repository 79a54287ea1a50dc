// Printing through a CUPS server of the test's own, as the program prints: a
// queue that takes the document, one that refuses jobs, no default printer,
// a server that stops answering and no server at all. Exits 77 (skipped)
// when cupsd is not installed.
#include <sys/prctl.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <csignal>
#include <memory>

#include "common/cups_destination.h"
#include "common/fonts.h"
#include "common/printer.h"
#include "fake_platform.h"
#include "pdf_words.h"

using namespace kestrane;
using kestrane::testing::fake_platform;
using kestrane::testing::pdf_page;
using kestrane::testing::pdf_word;
using kestrane::testing::words_of;

namespace {

// Given a list of folders, QStandardPaths searches only those, not PATH; an empty result means
// cupsd is absent, and main skips the whole test on that.
QString cupsd_program() { return QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin", "/sbin"}); }

// A cupsd listening on a socket in its own folder under /tmp (Debian's
// AppArmor profile for cupsd lets it use files there), its queues printing
// to /dev/null; it keeps every job's document in its spool.
class print_server {
public:
    static constexpr const char* pdf_queue = "kestrane_pdf";        // with the cups-pdf driver
    static constexpr const char* letter_queue = "kestrane_letter";  // the same, Letter paper by default
    static constexpr const char* raw_queue = "kestrane_raw";        // no driver: says nothing of paper
    // Made with the same driver as the PDF queue and then put into reject mode by start(), so it
    // exists and is enabled but refuses new jobs.
    static constexpr const char* refusing_queue = "kestrane_refusing";

    // The XXXXXX gives a fresh folder per run; QTemporaryDir removes it with its contents when the
    // object is destroyed, after the destructor has stopped cupsd.
    print_server() : folder_("/tmp/kestrane-print-server-XXXXXX") {
        // Filters run as lp and must reach the spool.
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther);
        // These match the roots named in cups-files.conf below; home becomes HOME for the test and
        // its tools, so a user settings file written by a test lands inside the folder.
        for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log", "home"}) {
            QDir(folder_.path()).mkpath(sub);
        }
        // The same path is cupsd's Listen address and the clients' CUPS_SERVER, so the test and
        // its tools reach only this server.
        socket_ = path("cups.sock");
        write(path("etc/cups-files.conf"), QString("ServerRoot %1/etc\n"
                                                   "RequestRoot %1/spool\n"
                                                   "TempDir %1/spool/tmp\n"
                                                   "CacheDir %1/cache\n"
                                                   "StateDir %1/state\n"
                                                   "AccessLog %1/log/access_log\n"
                                                   "ErrorLog %1/log/error_log\n"
                                                   "PageLog %1/log/page_log\n"
                                                   "Printcap %1/printcap\n"
                                                   "FileDevice Yes\n"
                                                   "SystemGroup root\n")
                                               .arg(folder_.path()));
        // PreserveJobFiles and PreserveJobHistory keep finished jobs and their documents, which
        // completed_jobs() and document() read back after printing.
        write(path("etc/cupsd.conf"), QString("LogLevel info\n"
                                              "Listen %1\n"
                                              "Browsing No\n"
                                              "WebInterface No\n"
                                              "PreserveJobFiles Yes\n"
                                              "PreserveJobHistory Yes\n"
                                              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                              "  </Limit>\n</Policy>\n")
                                          .arg(socket_));

        // The test and the tools it runs know this server only: no user's
        // or system's default printer or server settings.
        environment_ = QProcessEnvironment::systemEnvironment();
        // Each name leaves both the copy handed to tools and this process's own environment, since
        // the program prints from inside the test process.
        for (const char* name : {"PRINTER", "LPDEST", "CUPS_USER"}) {
            environment_.remove(name);
            qunsetenv(name);
        }
        const QList<std::pair<const char*, QString>> settings = {
            {"CUPS_SERVER", socket_}, {"CUPS_SERVERROOT", path("etc")}, {"HOME", path("home")}};
        for (const auto& [name, value] : settings) {
            environment_.insert(name, value);
            qputenv(name, value.toUtf8());
        }
    }

    ~print_server() { stop(); }

    print_server(const print_server&) = delete;
    print_server& operator=(const print_server&) = delete;

    QString path(const QString& name) const { return folder_.filePath(name); }

    bool running() const { return cupsd_ != nullptr && cupsd_->state() == QProcess::Running; }

    // Starts cupsd and sets up the queues, none of them the default.
    bool start() {
        cupsd_ = std::make_unique<QProcess>();
        cupsd_->setProcessEnvironment(environment_);
        cupsd_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // A test killed by its timeout takes its server with it.
        cupsd_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -f keeps cupsd in the foreground so the QProcess tracks it and can signal it; -c and -s
        // name the two files written above.
        cupsd_->start(cupsd_program(), {"-f", "-c", path("etc/cupsd.conf"), "-s", path("etc/cups-files.conf")});
        if (!cupsd_->waitForStarted()) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        // cupsd may take a moment to accept requests: lpstat -r is asked every 20 ms until it
        // reports the scheduler running, giving up after 20 seconds or if cupsd has exited.
        while (!run({"lpstat", "-r"}).contains("is running")) {
            if (waited.hasExpired(20000) || !running()) {
                return false;
            }
            QThread::msleep(20);
        }
        const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
        // The && chain stops at the first failing command, and ran() has already warned with its
        // error output. The raw queue gets no PPD, so it names no paper size.
        return ran({"lpadmin", "-p", pdf_queue, "-E", "-v", "file:///dev/null", "-P", ppd}) &&
               ran({"lpadmin", "-p", letter_queue, "-E", "-v", "file:///dev/null", "-P", ppd, "-o",
                    "PageSize=Letter"}) &&
               ran({"lpadmin", "-p", raw_queue, "-E", "-v", "file:///dev/null"}) &&
               ran({"lpadmin", "-p", refusing_queue, "-E", "-v", "file:///dev/null", "-P", ppd}) &&
               ran({"cupsreject", refusing_queue});
    }

    // Returns at once when no cupsd was made; afterwards running() is false, so init() starts a
    // new cupsd for the next test.
    void stop() {
        if (cupsd_ == nullptr) {
            return;
        }
        // A stopped process acts on SIGTERM only once continued, so a paused server is resumed
        // first; otherwise the wait would run its full ten seconds before kill().
        resume();
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished();
        }
        cupsd_.reset();
    }

    // The server stops reading and answering; its socket still takes
    // connections.
    void pause() { ::kill(static_cast<pid_t>(cupsd_->processId()), SIGSTOP); }
    // Only when the process runs, as cupsd_ may be empty after stop(); continuing a process that
    // is not stopped changes nothing.
    void resume() {
        if (running()) {
            ::kill(static_cast<pid_t>(cupsd_->processId()), SIGCONT);
        }
    }

    // Makes the queue the default printer.
    bool make_default(const char* queue) { return ran({"lpadmin", "-d", queue}); }

    // Leaves the server without a default printer: the default goes with
    // its queue.
    bool remove_default() {
        return ran({"lpadmin", "-p", "kestrane_spare", "-E", "-v", "file:///dev/null"}) &&
               make_default("kestrane_spare") && ran({"lpadmin", "-x", "kestrane_spare"});
    }

    // Every job the server knows, finished or not, one line each.
    QString jobs() { return run({"lpstat", "-W", "all", "-o"}); }
    // Parses lpstat's completed list: multiline ^ anchors each line, and the greedy \S+ runs to
    // the last dash before digits and a space, so a line beginning "kestrane_pdf-12 " yields "12".
    QStringList completed_jobs(const char* queue) {
        QStringList ids;
        static const QRegularExpression id("^\\S+-(\\d+)\\s", QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch& match : id.globalMatch(run({"lpstat", "-W", "completed", "-o", queue}))) {
            ids.append(match.captured(1));
        }
        return ids;
    }

    // The document that the server received for a job.
    QString document(const QString& job) const {
        // The spool name is d, the job number padded with zeros to five digits, then -001 for the
        // job's first document: job "12" gives spool/d00012-001.
        return path(QString("spool/d%1-001").arg(job.toInt(), 5, 10, QChar('0')));
    }

    // Runs a tool with the server's environment and returns its standard output; a tool still
    // running after 20 seconds is killed and gives an empty string.
    QString run(const QStringList& command) {
        QProcess tool;
        tool.setProcessEnvironment(environment_);
        tool.start(command.front(), command.mid(1));
        if (!tool.waitForFinished(20000)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        // A crash counts as exit status -1, so ran() does not take it for success.
        last_exit_ = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        last_error_ = QString::fromUtf8(tool.readAllStandardError());
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    // True when the last recorded exit status is 0; any other status is warned about with the
    // command line and its error output.
    bool ran(const QStringList& command) {
        run(command);
        if (last_exit_ != 0) {
            qWarning("%s failed: %s", qPrintable(command.join(' ')), qPrintable(last_error_));
        }
        return last_exit_ == 0;
    }

private:
    static void write(const QString& file_name, const QString& text) {
        QFile file(file_name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
        }
    }

    QTemporaryDir folder_;
    QString socket_;
    QProcessEnvironment environment_;
    std::unique_ptr<QProcess> cupsd_;
    int last_exit_ = 0;
    QString last_error_;
};

}  // namespace

class print_server_test : public QObject {
    Q_OBJECT

    std::unique_ptr<print_server> server;
    std::unique_ptr<fake_platform> os;

    // The bands printout in short.
    static void print_document(line_printer& printer) {
        // The words these lines print are the ones the receiving test expects back from the page,
        // in this order; the third call carries two lines in one string.
        printer.print_line("Primary Schools");
        printer.print_empty_line();
        printer.print_line(" 55%  First College\r\n 47%  Second College\r\n");
        printer.print_line(".............................");
        printer.EndDoc();
    }

private slots:
    void initTestCase() {
        install_fonts();
        // One server for the whole test case; init() starts it, and starts it again after a row
        // that stopped it.
        server = std::make_unique<print_server>();
    }

    void init() {
        os = std::make_unique<fake_platform>();
        if (!server->running()) {
            QVERIFY2(server->start(), "the private cupsd did not start");
        }
    }

    // A row that paused the server leaves it stopped; resuming here lets the next test reach it.
    void cleanup() {
        os.reset();
        server->resume();
    }

    void cleanupTestCase() { server.reset(); }

    void the_default_queue_receives_the_document_data() {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QSizeF>("page_points");
        // The driver's default paper; a queue that names none gets the
        // user's country's: Letter where inches are used, else A4.
        const QSizeF a4(595.0, 842.0);
        const QSizeF letter(612.0, 792.0);
        QTest::newRow("a queue with a driver") << print_server::pdf_queue << a4;
        QTest::newRow("a queue with Letter paper") << print_server::letter_queue << letter;
        // Which of the two sizes the raw queue expects depends on the machine's locale, checked
        // when the data is built.
        QTest::newRow("a raw queue") << print_server::raw_queue
                                     << (QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? letter
                                                                                                            : a4);
    }

    // The document reaches the queue whole, on the queue's paper, and no
    // message is shown.
    void the_default_queue_receives_the_document() {
        QFETCH(QString, queue);
        QFETCH(QSizeF, page_points);
        // words_of() reads the page through pdftotext, so without it the document cannot be
        // checked.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        QVERIFY(server->make_default(qPrintable(queue)));
        // Jobs from earlier rows stay completed on the server, so the count before printing is the
        // baseline for this row's one new job.
        const int done_before = server->completed_jobs(qPrintable(queue)).size();

        line_printer printer(*os, &make_cups_destination);
        print_document(printer);
        QVERIFY(os->boxes.empty());

        QStringList done;
        // Polls for up to 30 seconds until exactly one more completed job appears; the assignment
        // inside the condition keeps the last list read for the lines below.
        QTRY_VERIFY_WITH_TIMEOUT((done = server->completed_jobs(qPrintable(queue))).size() == done_before + 1, 30000);
        const QList<pdf_page> pages = words_of(server->document(done.back()));
        QCOMPARE(pages.size(), 1);
        QCOMPARE(qRound(pages[0].width), qRound(page_points.width()));
        QCOMPARE(qRound(pages[0].height), qRound(page_points.height()));
        QStringList words;
        for (const pdf_word& word : pages[0].words) {
            words.append(word.text);
        }
        // Only the words' texts are compared, so the leading spaces and line breaks of the printed
        // strings do not count.
        QCOMPARE(words.join(' '), QString("Primary Schools 55% First College 47% Second College "
                                          "............................."));
    }

    void failures_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("the default queue refuses jobs")
            << "refusing"
            << "The printer \"kestrane_refusing\" is not accepting jobs. Nothing was printed.";
        QTest::newRow("no default printer") << "no default"
                                            << "No default printer is set up. Nothing was printed.";
        QTest::newRow("PRINTER names a printer that is not there")
            << "PRINTER=kestrane_gone"
            << "The printer \"kestrane_gone\" that PRINTER names does not exist. Nothing was printed.";
        QTest::newRow("LPDEST names a printer that is not there, PRINTER one that is")
            << "LPDEST=kestrane_gone/draft"
            << "The printer \"kestrane_gone/draft\" that LPDEST names does not exist. Nothing was printed.";
        QTest::newRow("the user's printer settings name a printer that is not there")
            << "lpoptions"
            << "The default printer could not be found: ~/.cups/lpoptions file names default destination that does "
               "not exist. Nothing was printed.";
        QTest::newRow("the server does not answer") << "stopped"
                                                    << "The print server did not answer. Nothing was printed.";
        QTest::newRow("no server at all") << "gone"
                                          << "The print server could not be reached. Nothing was printed.";
    }

    // One message that names the reason, in a few seconds, and no job left
    // on the server. The test's timeout bounds the wait.
    void failures() {
        QFETCH(QString, situation);
        QFETCH(QString, prompt);
        // A default printer that would take the job, but for the situation.
        QVERIFY(server->make_default(print_server::pdf_queue));
        if (situation == "refusing") {
            QVERIFY(server->make_default(print_server::refusing_queue));
        } else if (situation == "no default") {
            QVERIFY(server->remove_default());
        }
        const QString user_settings = server->path("home/.cups/lpoptions");
        // The guard runs when the test function returns, also after a failed check, so no row's
        // PRINTER, LPDEST or settings file reaches the next.
        const auto unset_printer = qScopeGuard([&user_settings] {
            qunsetenv("PRINTER");
            qunsetenv("LPDEST");
            QFile::remove(user_settings);
        });
        if (situation == "lpoptions") {
            // The file goes under the HOME the server object set, and names as default a queue the
            // server does not have.
            QVERIFY(QDir().mkpath(QFileInfo(user_settings).path()));
            QFile settings(user_settings);
            QVERIFY(settings.open(QIODevice::WriteOnly));
            settings.write("Default kestrane_gone\n");
        }
        if (situation.startsWith("PRINTER=") || situation.startsWith("LPDEST=")) {
            // The text before the first = names the variable and the rest is its value:
            // "LPDEST=kestrane_gone/draft" sets LPDEST to "kestrane_gone/draft".
            qputenv(qPrintable(situation.section('=', 0, 0)), situation.section('=', 1).toUtf8());
            if (situation.startsWith("LPDEST=")) {
                // PRINTER names a working queue here, yet the expected message names LPDEST, so
                // LPDEST must be the one used.
                qputenv("PRINTER", print_server::pdf_queue);
            }
        }
        // Listed before pausing or stopping, while lpstat can still get an answer.
        const QString jobs_before = server->jobs();
        if (situation == "stopped") {
            // pause() leaves the socket taking connections without answers; stop() leaves no
            // server to connect to.
            server->pause();
        } else if (situation == "gone") {
            server->stop();
        }

        os->answers = {answer_ok};
        line_printer printer(*os, &make_cups_destination);
        print_document(printer);

        QCOMPARE(os->boxes.size(), std::size_t{1});
        QCOMPARE(os->boxes[0].prompt, prompt);
        QCOMPARE(os->boxes[0].title, QString("Printing failed"));
        QCOMPARE(os->boxes[0].style, style_ok);
        // With no server there are no jobs to list, and init() starts a new cupsd for the next
        // row; a paused server is resumed so lpstat gets an answer.
        if (situation != "gone") {
            server->resume();
            QCOMPARE(server->jobs(), jobs_before);
        }
    }
};

int main(int argc, char** argv) {
    // Checked before QApplication and QtTest start, so a machine without cupsd reports the skip
    // and runs no test.
    if (cupsd_program().isEmpty()) {
        std::puts("cupsd is not installed: skipped");
        return 77;
    }
    QApplication application(argc, argv);
    print_server_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "print_server_test.moc"
