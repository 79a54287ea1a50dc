#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QPageLayout>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QBuffer;
class QPainter;
class QPdfWriter;

namespace kestrane {

class platform;
class worker_thread;

// Where a document goes: the default printer, one of these per document.
// open and send run on a thread of their own, one after the other, and may
// wait on the print server; each answers with the reason it failed, as one
// sentence ("The print server did not answer."), or with an empty text when
// it went through.
class print_destination {
public:
    virtual ~print_destination() = default;

    // Finds the printer, before the first line is drawn.
    virtual QString open() = 0;
    // The printer's default paper and margins; asked once open() went through.
    virtual QPageLayout page() const = 0;
    // Hands the finished PDF to the printer.
    virtual QString send(const QByteArray& pdf) = 0;
    // From any thread, while open or send may be waiting: stop waiting for
    // the server, and leave no job half sent. Called again, stop at once.
    virtual void abandon() = 0;
};

// Makes the destination of a new document.
using destination_factory = std::function<std::unique_ptr<print_destination>()>;

// The print job behind print_line, print_empty_line and EndDoc: lines of text
// drawn one below the other into a PDF in memory, a new page when the next
// line does not fit, a line wider than the page continued on the next. The
// first call of a job opens the document, EndDoc ends it and hands it to the
// printer.
//
// The printer is asked on a thread of its own, under the wait cursor, while
// the windows stay painted and what the user does waits; the whole
// conversation with it has one deadline. When the printer cannot be found or
// the document cannot be made or sent, the user is told once, by a message
// that names the reason, and the rest of that job's calls do nothing; the
// next job tries afresh. When the program begins to end meanwhile, the job is
// given up without a message. Calls that come while the printer is asked do
// nothing.
class line_printer {
public:
    static constexpr std::chrono::milliseconds default_conversation_limit{15000};

    // messages shows the failure message; conversation_limit bounds the time
    // that one document may spend with the printer.
    line_printer(platform& messages, destination_factory make_destination,
                 std::chrono::milliseconds conversation_limit = default_conversation_limit);
    line_printer(const line_printer&) = delete;
    line_printer& operator=(const line_printer&) = delete;
    ~line_printer();

    // Prints the text from the start of a line and ends the line; each CR LF
    // (or lone CR or LF) inside it starts a new line. An empty text prints
    // one empty line.
    void print_line(const QString& text);
    void print_empty_line();
    void EndDoc();

    static const QString failure_title;

private:
    enum class job { none, open, failed };

    bool open_document();
    void put_line(const QString& line);
    void put_row(const QString& row);
    // Runs a step of the destination on its thread: an empty text when it
    // went through, else why not.
    QString ask(const std::function<QString(print_destination&)>& step);
    // The destination stops waiting and its thread is let go.
    void give_up(bool program_ending);
    // Ends the job: its remaining calls do nothing.
    void fail(const QString& reason);
    // The one message of a failed job; none while the program ends.
    void tell(const QString& reason);
    void close_document();

    platform& messages_;
    destination_factory make_destination_;
    std::chrono::milliseconds conversation_limit_;
    job job_ = job::none;
    bool program_ending_ = false;
    // The printer is being asked: the window thread waits for it.
    bool asking_ = false;
    std::shared_ptr<print_destination> destination_;
    std::unique_ptr<worker_thread> worker_;
    QDeadlineTimer deadline_;
    // Each declared before what draws into it, which must end first.
    std::unique_ptr<QBuffer> document_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    double line_height_ = 0.0;
    double ascent_ = 0.0;
    double page_width_ = 0.0;
    double page_height_ = 0.0;
    // Top of the next line, from the top of the page's printable area.
    double next_top_ = 0.0;
    // The next line goes on a page not begun yet.
    bool page_due_ = false;
};

}  // namespace kestrane
