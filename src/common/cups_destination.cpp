#include "common/cups_destination.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>

#include <QLocale>
#include <QPageSize>
#include <QSizeF>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <utility>

namespace kestrane {

namespace {

// The longest wait for the server to take a connection, and for each answer.
constexpr int connect_milliseconds = 5000;
constexpr double answer_seconds = 5.0;
// The same for cancelling a job once the conversation was given up.
constexpr int cancel_connect_milliseconds = 2000;
constexpr double cancel_answer_seconds = 2.0;

// What the document is sent in.
constexpr std::size_t chunk_bytes = 16384;

const char* const job_title = "Kestrane";

const QString silent_server = QStringLiteral("The print server did not answer.");

// What the program calls of libcups.
// clang-format off
#define KESTRANE_CUPS_FUNCTIONS(use) \
    use(cupsCancelJob2) \
    use(cupsCopyDestInfo) \
    use(cupsCreateJob) \
    use(cupsDoRequest) \
    use(cupsEncryption) \
    use(cupsFindDestDefault) \
    use(cupsFinishDocument) \
    use(cupsFreeDestInfo) \
    use(cupsFreeDests) \
    use(cupsGetDestMediaDefault) \
    use(cupsGetNamedDest) \
    use(cupsLastError) \
    use(cupsLastErrorString) \
    use(cupsServer) \
    use(cupsStartDocument) \
    use(cupsWriteRequestData) \
    use(httpAssembleURIf) \
    use(httpClose) \
    use(httpConnect2) \
    use(httpGetFd) \
    use(httpGetStatus) \
    use(httpSetTimeout) \
    use(ippAddString) \
    use(ippDelete) \
    use(ippErrorString) \
    use(ippFindAttribute) \
    use(ippGetCollection) \
    use(ippGetInteger) \
    use(ippNewRequest) \
    use(ippPort)
// clang-format on

// libcups, loaded when a document is first printed rather than at every
// start: with the libraries it needs in turn (TLS, Kerberos, Avahi, ...) it
// costs a start some 12 ms and 3 MiB. It stays loaded once loaded.
class cups_library {
public:
    cups_library() = default;
    cups_library(const cups_library&) = delete;
    cups_library& operator=(const cups_library&) = delete;
    ~cups_library() {
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }

    // An empty text when every function was found, else the reason.
    QString load() {
        handle_ = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        bool found = handle_ != nullptr;
#define KESTRANE_CUPS_FIND(name) \
    found = found && (name = reinterpret_cast<decltype(name)>(dlsym(handle_, #name))) != nullptr;
        KESTRANE_CUPS_FUNCTIONS(KESTRANE_CUPS_FIND)
#undef KESTRANE_CUPS_FIND
        if (!found) {
            const char* error = dlerror();
            return QStringLiteral("The print system could not be loaded (%1).")
                .arg(QString::fromLocal8Bit(error != nullptr ? error : "libcups.so.2"));
        }
        return {};
    }

#define KESTRANE_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    KESTRANE_CUPS_FUNCTIONS(KESTRANE_CUPS_POINTER)
#undef KESTRANE_CUPS_POINTER

private:
    void* handle_ = nullptr;
};

// The default printer's side of one document. open and send run on the print
// thread, which owns the connections; abandon comes from the window thread.
class cups_destination : public print_destination {
public:
    cups_destination() = default;
    cups_destination(const cups_destination&) = delete;
    cups_destination& operator=(const cups_destination&) = delete;

    ~cups_destination() override {
        if (dest_ != nullptr) {
            cups_.cupsFreeDests(1, dest_);
        }
        disconnect(http_);
    }

    QString open() override {
        if (QString failure = cups_.load(); !failure.isEmpty()) {
            return failure;
        }
        // A connection of our own, passed to every call: on libcups's shared
        // one each answer of a silent server is awaited for a minute.
        http_ = connect(conversation_);
        if (http_ == nullptr) {
            return given_up(conversation_) ? silent_server : QStringLiteral("The print server could not be reached.");
        }
        dest_ = cups_.cupsGetNamedDest(http_, nullptr, nullptr);
        if (dest_ == nullptr) {
            return why_no_printer();
        }
        page_ = default_paper();
        return given_up(conversation_) ? silent_server : QString();
    }

    QPageLayout page() const override { return page_; }

    QString send(const QByteArray& pdf) override {
        const int job = cups_.cupsCreateJob(http_, dest_->name, job_title, 0, nullptr);
        if (job == 0) {
            return reason();
        }
        const QString failure = upload(job, pdf);
        if (!failure.isEmpty()) {
            // Nothing of a document half sent is left to print.
            cancel(job);
        }
        return failure;
    }

    void abandon() override {
        const std::lock_guard<std::mutex> lock(connection_lock_);
        ++abandoned_;
        // libcups looks at these while it waits for a connection.
        __atomic_store_n(&conversation_.stop_connecting, 1, __ATOMIC_RELAXED);
        if (abandoned_ >= cancelling_.given_up_after) {
            __atomic_store_n(&cancelling_.stop_connecting, 1, __ATOMIC_RELAXED);
        }
        if (connection_fd_ >= 0) {
            // The wait under way ends at once.
            ::shutdown(connection_fd_, SHUT_RDWR);
        }
    }

private:
    // A connection's limits: how long it waits for the server, and how many
    // calls of abandon end it.
    struct connection_watch {
        int connect_milliseconds;
        double answer_seconds;
        int given_up_after;
        int stop_connecting = 0;
        bool timed_out = false;
    };

    // Called when an answer is late: wait no longer.
    static int give_up(http_t*, void* watch) {
        static_cast<connection_watch*>(watch)->timed_out = true;
        return 0;
    }

    bool given_up(const connection_watch& watch) const {
        return watch.timed_out || abandoned_.load() >= watch.given_up_after;
    }

    // The connection is known to abandon for as long as it is open.
    http_t* connect(connection_watch& watch) {
        http_t* http =
            cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC, cups_.cupsEncryption(), 1,
                               watch.connect_milliseconds, &watch.stop_connecting);
        if (http == nullptr) {
            return nullptr;
        }
        cups_.httpSetTimeout(http, watch.answer_seconds, &cups_destination::give_up, &watch);
        const std::lock_guard<std::mutex> lock(connection_lock_);
        connection_fd_ = cups_.httpGetFd(http);
        if (abandoned_ >= watch.given_up_after) {
            ::shutdown(connection_fd_, SHUT_RDWR);
        }
        return http;
    }

    void disconnect(http_t*& http) {
        if (http == nullptr) {
            return;
        }
        {
            const std::lock_guard<std::mutex> lock(connection_lock_);
            connection_fd_ = -1;
        }
        cups_.httpClose(http);
        http = nullptr;
    }

    // libcups answers "No default destination." however the server failed:
    // asked once more, the server tells what happened.
    QString why_no_printer() {
        if (given_up(conversation_)) {
            return silent_server;
        }
        const QString libcups_said = QString::fromUtf8(cups_.cupsLastErrorString());
        const auto [variable, name] = named_printer();
        ipp_t* request = nullptr;
        if (name.isEmpty()) {
            request = cups_.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
        } else {
            // An instance ("queue/instance") is of the queue before the slash.
            const QByteArray queue = name.section(QLatin1Char('/'), 0, 0).toUtf8();
            char uri[HTTP_MAX_URI];
            cups_.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                                   queue.constData());
            request = cups_.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
            cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
            cups_.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                               "printer-name");
        }
        ipp_t* response = cups_.cupsDoRequest(http_, request, "/");
        const bool answered = response != nullptr;
        cups_.ippDelete(response);
        if (!answered) {
            return reason();
        }
        if (cups_.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            if (name.isEmpty()) {
                return QStringLiteral("No default printer is set up.");
            }
            return QStringLiteral("The printer \"%1\" that %2 names does not exist.").arg(name, variable);
        }
        // The server has the printer, so the user's own printer settings
        // name one that is gone; libcups says which.
        return QStringLiteral("The default printer could not be found: %1").arg(sentence(libcups_said));
    }

    // The printer that the environment names as the default, as libcups
    // reads it: LPDEST, else PRINTER unless it is "lp". Empty when neither.
    static std::pair<QString, QString> named_printer() {
        for (const char* variable : {"LPDEST", "PRINTER"}) {
            const QString name = qEnvironmentVariable(variable);
            if (!name.isEmpty() && !(name == QLatin1String("lp") && std::string_view(variable) == "PRINTER")) {
                return {QString::fromLatin1(variable), name};
            }
        }
        return {};
    }

    // The paper the printer prints on when a job names none, and its margins.
    QPageLayout default_paper() {
        cups_size_t size{};
        bool said = false;
        if (cups_dinfo_t* info = cups_.cupsCopyDestInfo(http_, dest_)) {
            // Without a default, the user's choice or a size the printer has.
            said = printer_default(info, size) ||
                   cups_.cupsGetDestMediaDefault(http_, dest_, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) != 0;
            cups_.cupsFreeDestInfo(info);
        }
        if (!said) {
            // A printer that says nothing of its paper (a raw queue) gets the
            // usual paper of the user's country, and a quarter inch of margin
            // that most printers cannot print on.
            const bool letter = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
            return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        }
        // CUPS measures in hundredths of a millimetre.
        const QPageSize paper(QSizeF(size.width / 100.0, size.length / 100.0), QPageSize::Millimeter, QString(),
                              QPageSize::FuzzyMatch);
        return QPageLayout(paper, QPageLayout::Portrait,
                           QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0),
                           QPageLayout::Millimeter);
    }

    // The printer's media-col-default: the paper it takes, with margins.
    // Its media-default may be empty (Letter from a driver that calls it
    // "AnsiA"), and cupsGetDestMediaDefault gives Letter unless the user
    // chose otherwise, whatever the printer's default.
    bool printer_default(cups_dinfo_t* info, cups_size_t& size) {
        ipp_t* media = cups_.ippGetCollection(cups_.cupsFindDestDefault(http_, dest_, info, "media-col"), 0);
        ipp_t* dimensions =
            cups_.ippGetCollection(cups_.ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
        const auto value = [this](ipp_t* collection, const char* name) {
            return cups_.ippGetInteger(cups_.ippFindAttribute(collection, name, IPP_TAG_INTEGER), 0);
        };
        size.width = value(dimensions, "x-dimension");
        size.length = value(dimensions, "y-dimension");
        size.left = value(media, "media-left-margin");
        size.top = value(media, "media-top-margin");
        size.right = value(media, "media-right-margin");
        size.bottom = value(media, "media-bottom-margin");
        return size.width > 0 && size.length > 0;
    }

    QString upload(int job, const QByteArray& pdf) {
        if (cups_.cupsStartDocument(http_, dest_->name, job, job_title, CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
            return reason();
        }
        http_status_t written = HTTP_STATUS_CONTINUE;
        for (qsizetype at = 0; at < pdf.size() && written == HTTP_STATUS_CONTINUE;
             at += static_cast<qsizetype>(chunk_bytes)) {
            const auto length = std::min(chunk_bytes, static_cast<std::size_t>(pdf.size() - at));
            written = cups_.cupsWriteRequestData(http_, pdf.constData() + at, length);
        }
        if (given_up(conversation_)) {
            return silent_server;
        }
        const ipp_status_t finished = cups_.cupsFinishDocument(http_, dest_->name);
        // A connection shut meanwhile may leave libcups with the last
        // request's good status.
        if (given_up(conversation_)) {
            return silent_server;
        }
        // The server's answer says why, also when it stopped taking the data.
        if (finished > IPP_STATUS_OK_CONFLICTING || written != HTTP_STATUS_CONTINUE ||
            cups_.httpGetStatus(http_) != HTTP_STATUS_OK) {
            return reason();
        }
        return {};
    }

    void cancel(int job) {
        if (!given_up(conversation_)) {
            cups_.cupsCancelJob2(http_, dest_->name, job, 0);
            return;
        }
        // The conversation's connection is shut or stuck: a new one, briefly.
        http_t* http = connect(cancelling_);
        if (http != nullptr) {
            cups_.cupsCancelJob2(http, dest_->name, job, 0);
            disconnect(http);
        }
    }

    // What went wrong with the last request, in a sentence.
    QString reason() const {
        if (given_up(conversation_)) {
            return silent_server;
        }
        const ipp_status_t status = cups_.cupsLastError();
        if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS && dest_ != nullptr) {
            return QStringLiteral("The printer \"%1\" is not accepting jobs.").arg(QString::fromUtf8(dest_->name));
        }
        // Something answered that speaks no HTTP, or the connection broke
        // off before any answer.
        if (cups_.httpGetStatus(http_) == HTTP_STATUS_ERROR) {
            return QStringLiteral("The print server gave no answer that could be understood.");
        }
        QString said = QString::fromUtf8(cups_.cupsLastErrorString()).trimmed();
        if (said.isEmpty()) {
            said = QString::fromUtf8(cups_.ippErrorString(status));
        }
        return QStringLiteral("The print server said: %1").arg(sentence(said));
    }

    // The text with one full stop at its end.
    static QString sentence(QString text) {
        text = text.trimmed();
        if (!text.endsWith(QLatin1Char('.'))) {
            text += QLatin1Char('.');
        }
        return text;
    }

    cups_library cups_;
    http_t* http_ = nullptr;
    cups_dest_t* dest_ = nullptr;
    QPageLayout page_;
    connection_watch conversation_{connect_milliseconds, answer_seconds, 1};
    connection_watch cancelling_{cancel_connect_milliseconds, cancel_answer_seconds, 2};
    // The socket of the connection in use, which abandon shuts.
    std::mutex connection_lock_;
    int connection_fd_ = -1;
    std::atomic<int> abandoned_{0};
};

}  // namespace

std::unique_ptr<print_destination> make_cups_destination() { return std::make_unique<cups_destination>(); }

}  // namespace kestrane
