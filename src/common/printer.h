#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;
class QTemporaryFile;

namespace kestrane {

class platform;

// Where a document goes: the default printer, one of these per document.
// Each step answers with the reason it failed, as one sentence ("The print
// server did not answer."), or with an empty text when it went through.
class print_destination {
public:
    virtual ~print_destination() = default;

    // Finds the printer, before the first line is drawn.
    virtual QString open() = 0;
    // The printer's default paper and margins; asked once open() went through.
    virtual QPageLayout page() const = 0;
    // Hands the finished PDF to the printer.
    virtual QString send(const QString& pdf_file) = 0;
};

// Makes the destination of a new document.
using destination_factory = std::function<std::unique_ptr<print_destination>()>;

// The print job behind print_line, print_empty_line and EndDoc: lines of text
// drawn one below the other into a PDF, a new page when the next line does
// not fit, a line wider than the page continued on the next. The first call
// of a job opens the document, EndDoc ends it and hands it to the printer.
//
// When the printer cannot be found or the document cannot be made or sent,
// the user is told once, by a message that names the reason, and the rest of
// that job's calls do nothing; the next job tries afresh.
class line_printer {
public:
    // messages shows the failure message.
    line_printer(platform& messages, destination_factory make_destination);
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
    // Ends the job: its remaining calls do nothing.
    void fail(const QString& reason);
    // The one message of a failed job.
    void tell(const QString& reason);
    void close_document();

    platform& messages_;
    destination_factory make_destination_;
    job job_ = job::none;
    std::unique_ptr<print_destination> destination_;
    // Each declared before what draws into it, which must end first.
    std::unique_ptr<QTemporaryFile> file_;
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
