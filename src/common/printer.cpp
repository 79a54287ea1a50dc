#include "common/printer.h"

#include <QBuffer>
#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTextLayout>
#include <utility>

#include "common/fonts.h"
#include "common/platform.h"
#include "common/worker_thread.h"

namespace kestrane {

namespace {

// The wait cursor while the printer is asked, and the usual one back however
// the wait ends.
class busy_cursor {
public:
    busy_cursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~busy_cursor() { QGuiApplication::restoreOverrideCursor(); }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};

const QString unmade = QStringLiteral("The document could not be made.");
const QString silent_server = QStringLiteral("The print server did not answer.");

// How long a printer that is given up on may take to cancel a job it already
// holds.
constexpr std::chrono::milliseconds cancel_grace{5000};

}  // namespace

const QString line_printer::failure_title = QStringLiteral("Printing failed");

line_printer::line_printer(platform& messages, destination_factory make_destination,
                           std::chrono::milliseconds conversation_limit)
    : messages_(messages), make_destination_(std::move(make_destination)), conversation_limit_(conversation_limit) {}

line_printer::~line_printer() = default;

void line_printer::print_line(const QString& text) {
    if (asking_ || !open_document()) {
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
    if (!asking_ && open_document()) {
        put_row(QString());
    }
}

void line_printer::EndDoc() {
    if (asking_ || std::exchange(job_, job::none) != job::open) {
        return;
    }
    QString failure = unmade;
    if (painter_->end()) {
        const QByteArray pdf = document_->data();
        failure = ask([pdf](print_destination& destination) { return destination.send(pdf); });
    }
    close_document();
    if (!failure.isEmpty()) {
        tell(failure);
    }
}

bool line_printer::open_document() {
    if (job_ != job::none) {
        return job_ == job::open;
    }
    program_ending_ = false;
    destination_ = make_destination_();
    worker_ = std::make_unique<worker_thread>();
    deadline_.setRemainingTime(conversation_limit_);
    const QString failure = ask([](print_destination& destination) { return destination.open(); });
    if (!failure.isEmpty()) {
        fail(failure);
        return false;
    }
    // The document stays in memory: nothing of it is left on disk however
    // the program ends. The PDF is the one QPrinter would make, without
    // QPrinter: made, it asks Qt's CUPS plugin for the default printer and
    // waits as long as the server is silent.
    document_ = std::make_unique<QBuffer>();
    document_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(document_.get());
    writer_->setTitle(QStringLiteral("Kestrane"));
    writer_->setResolution(1200);  // a high-resolution printer's
    writer_->setPageLayout(destination_->page());
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
        fail(unmade);
        return false;
    }
    // The print commands choose no font; Arial 10 reads well on paper.
    painter_->setFont(window_font("Arial", 10.0));
    const QFontMetricsF metrics(painter_->font(), writer_.get());
    line_height_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    page_width_ = writer_->width();
    page_height_ = writer_->height();
    next_top_ = 0.0;
    page_due_ = false;
    job_ = job::open;
    return true;
}

QString line_printer::ask(const std::function<QString(print_destination&)>& step) {
    // Shared with the thread, which may still be in the step when this
    // stops waiting.
    const auto answer = std::make_shared<QString>();
    const busy_cursor busy;
    // What reaches the window thread meanwhile (a screen reader can press a
    // menu item) prints nothing.
    asking_ = true;
    const auto asked = qScopeGuard([this] { asking_ = false; });
    const worker_thread::outcome outcome =
        worker_->run([answer, destination = destination_, step] { *answer = step(*destination); }, deadline_);
    if (outcome == worker_thread::outcome::returned) {
        return *answer;
    }
    give_up(outcome == worker_thread::outcome::ending);
    return silent_server;
}

void line_printer::give_up(bool program_ending) {
    destination_->abandon();
    const QDeadlineTimer grace(cancel_grace);
    program_ending_ = program_ending || worker_->finish(grace) == worker_thread::outcome::ending;
    if (worker_->wait_idle(grace)) {
        return;
    }
    destination_->abandon();
    if (!worker_->wait_idle(QDeadlineTimer(1000))) {
        // What the thread holds stays with it.
        worker_->detach();
    }
}

void line_printer::put_line(const QString& line) {
    if (line.isEmpty()) {
        put_row(line);
        return;
    }
    // What does not fit across the page goes on the next line, broken after
    // a word where one ends in time, else anywhere: nothing is cut off.
    QTextLayout layout(line, painter_->font(), writer_.get());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList rows;
    layout.beginLayout();
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(page_width_);
        rows.append(line.mid(row.textStart(), row.textLength()));
    }
    layout.endLayout();
    for (const QString& row : rows) {
        put_row(row);
        if (job_ != job::open) {
            return;
        }
    }
}

void line_printer::put_row(const QString& row) {
    // Every line takes its place, an empty one too: one that does not fit
    // goes at the top of the next page. That page begins with the first line
    // that shows something, so empty lines at the end of a document make no
    // sheet with nothing printed on it (a PDF could not show them anyway).
    if (next_top_ > 0.0 && next_top_ + line_height_ > page_height_) {
        next_top_ = 0.0;
        page_due_ = true;
    }
    if (!row.isEmpty()) {
        if (page_due_) {
            if (!writer_->newPage()) {
                fail(unmade);
                return;
            }
            page_due_ = false;
        }
        painter_->drawText(QPointF(0.0, next_top_ + ascent_), row);
    }
    next_top_ += line_height_;
}

void line_printer::fail(const QString& reason) {
    close_document();
    job_ = job::failed;
    tell(reason);
}

void line_printer::tell(const QString& reason) {
    if (program_ending_) {
        return;
    }
    messages_.show_message_box(reason + QStringLiteral(" Nothing was printed."), style_ok, failure_title);
}

void line_printer::close_document() {
    painter_.reset();
    writer_.reset();
    document_.reset();
    worker_.reset();
    destination_.reset();
}

}  // namespace kestrane
