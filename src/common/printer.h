#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

class QPainter;

namespace kestrane {

class platform;

// The print job behind print_line, print_empty_line and EndDoc: lines of text
// drawn one below the other, a new page when the next line does not fit. The
// first call of a job opens the document, EndDoc ends it and hands it to the
// printer.
//
// When there is no printer, or it cannot be opened or stops during the job,
// the user is told once, by a message, and the rest of that job's calls do
// nothing; the next job tries afresh.
class line_printer {
public:
    // Makes the printer for a new document; nullptr when there is none.
    using printer_factory = std::function<std::unique_ptr<QPrinter>()>;

    // messages shows the failure message.
    line_printer(platform& messages, printer_factory make_printer);
    line_printer(const line_printer&) = delete;
    line_printer& operator=(const line_printer&) = delete;
    ~line_printer();

    // Prints the text from the start of a line and ends the line; each CR LF
    // (or lone CR or LF) inside it starts a new line. An empty text prints
    // one empty line.
    void print_line(const QString& text);
    void print_empty_line();
    void EndDoc();

    // The system's default printer, or nullptr when none is set up.
    static std::unique_ptr<QPrinter> default_printer();

    static const QString failure_title;

private:
    enum class job { none, open, failed };

    bool open_document();
    void put_line(const QString& line);
    void fail(const QString& prompt);

    platform& messages_;
    printer_factory make_printer_;
    job job_ = job::none;
    // Declared before the painter, which must end first.
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    double line_height_ = 0.0;
    double ascent_ = 0.0;
    double page_height_ = 0.0;
    // Top of the next line, from the top of the page's printable area.
    double next_top_ = 0.0;
};

}  // namespace kestrane
