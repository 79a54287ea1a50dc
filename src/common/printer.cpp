#include "common/printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <utility>

#include "common/fonts.h"
#include "common/platform.h"

namespace kestrane {

const QString line_printer::failure_title = QStringLiteral("Printing failed");

line_printer::line_printer(platform& messages, printer_factory make_printer)
    : messages_(messages), make_printer_(std::move(make_printer)) {}

line_printer::~line_printer() = default;

std::unique_ptr<QPrinter> line_printer::default_printer() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return nullptr;
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Kestrane"));
    return printer;
}

void line_printer::print_line(const QString& text) {
    if (!open_document()) {
        return;
    }
    static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(line_break)) {
        put_line(line);
        if (job_ != job::open) {
            return;
        }
    }
}

void line_printer::print_empty_line() {
    if (open_document()) {
        put_line(QString());
    }
}

void line_printer::EndDoc() {
    const job ended = std::exchange(job_, job::none);
    if (ended == job::open) {
        const bool sent = painter_->end() && printer_->printerState() != QPrinter::Error;
        if (!sent) {
            fail(QStringLiteral("The document could not be handed to the printer, so it was not printed."));
            job_ = job::none;
        }
    }
    painter_.reset();
    printer_.reset();
}

bool line_printer::open_document() {
    if (job_ != job::none) {
        return job_ == job::open;
    }
    printer_ = make_printer_ ? make_printer_() : nullptr;
    if (printer_ == nullptr) {
        fail(QStringLiteral("No default printer is set up, so nothing was printed."));
        return false;
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        fail(QStringLiteral("The printer could not be opened, so nothing was printed."));
        return false;
    }
    // The print commands choose no font; Arial 10 reads well on paper.
    painter_->setFont(window_font("Arial", 10.0));
    const QFontMetricsF metrics(painter_->font(), printer_.get());
    line_height_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    page_height_ = printer_->height();
    next_top_ = 0.0;
    job_ = job::open;
    return true;
}

void line_printer::put_line(const QString& line) {
    // An empty line only moves down: empty lines past the end of a page are
    // taken up by the page break.
    if (!line.isEmpty()) {
        if (next_top_ > 0.0 && next_top_ + line_height_ > page_height_) {
            if (!printer_->newPage()) {
                fail(QStringLiteral("The printer stopped in the middle of the document, so it was not printed."));
                return;
            }
            next_top_ = 0.0;
        }
        painter_->drawText(QPointF(0.0, next_top_ + ascent_), line);
    }
    next_top_ += line_height_;
}

void line_printer::fail(const QString& prompt) {
    if (painter_ != nullptr && painter_->isActive()) {
        printer_->abort();
        painter_->end();
    }
    job_ = job::failed;
    messages_.show_message_box(prompt, style_ok, failure_title);
}

}  // namespace kestrane
