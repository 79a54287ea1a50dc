#include "common/cups_destination.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <QFile>
#include <QLocale>
#include <QPageSize>
#include <QSizeF>
#include <array>

namespace kestrane {

namespace {

// The longest wait for the server to take a connection, and for each answer.
constexpr int connect_milliseconds = 5000;
constexpr double answer_seconds = 5.0;

const char* const job_title = "Kestrane";

const QString unreadable = QStringLiteral("The temporary file for the document could not be read.");

// What the program calls of libcups.
// clang-format off
#define KESTRANE_CUPS_FUNCTIONS(use) \
    use(cupsCancelJob2) \
    use(cupsCopyDestInfo) \
    use(cupsCreateJob) \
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
    use(httpClose) \
    use(httpConnect2) \
    use(httpSetTimeout) \
    use(ippErrorString) \
    use(ippFindAttribute) \
    use(ippGetCollection) \
    use(ippGetInteger) \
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

class cups_destination : public print_destination {
public:
    cups_destination() = default;
    cups_destination(const cups_destination&) = delete;
    cups_destination& operator=(const cups_destination&) = delete;

    ~cups_destination() override {
        if (dest_ != nullptr) {
            cups_.cupsFreeDests(1, dest_);
        }
        if (http_ != nullptr) {
            cups_.httpClose(http_);
        }
    }

    QString open() override {
        if (QString failure = cups_.load(); !failure.isEmpty()) {
            return failure;
        }
        // A connection of our own, passed to every call: on libcups's shared
        // one each answer of a silent server is awaited for a minute.
        http_ = cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC, cups_.cupsEncryption(), 1,
                                   connect_milliseconds, nullptr);
        if (http_ == nullptr) {
            return QStringLiteral("The print server could not be reached.");
        }
        cups_.httpSetTimeout(http_, answer_seconds, &cups_destination::give_up, this);
        dest_ = cups_.cupsGetNamedDest(http_, nullptr, nullptr);
        if (dest_ == nullptr) {
            if (!timed_out_ && cups_.cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
                return QStringLiteral("No default printer is set up.");
            }
            return reason();
        }
        page_ = default_paper();
        return timed_out_ ? reason() : QString();
    }

    QPageLayout page() const override { return page_; }

    QString send(const QString& pdf_file) override {
        QFile pdf(pdf_file);
        if (!pdf.open(QIODevice::ReadOnly)) {
            return unreadable;
        }
        const int job = cups_.cupsCreateJob(http_, dest_->name, job_title, 0, nullptr);
        if (job == 0) {
            return reason();
        }
        const QString failure = upload(job, pdf);
        if (!failure.isEmpty()) {
            // Nothing of a document half sent is left to print.
            cups_.cupsCancelJob2(http_, dest_->name, job, 0);
        }
        return failure;
    }

private:
    // Called when an answer is late: wait no longer.
    static int give_up(http_t*, void* destination) {
        static_cast<cups_destination*>(destination)->timed_out_ = true;
        return 0;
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

    QString upload(int job, QFile& pdf) {
        if (cups_.cupsStartDocument(http_, dest_->name, job, job_title, CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
            return reason();
        }
        std::array<char, 16384> buffer{};
        qint64 read = 0;
        http_status_t written = HTTP_STATUS_CONTINUE;
        while (written == HTTP_STATUS_CONTINUE && (read = pdf.read(buffer.data(), buffer.size())) > 0) {
            written = cups_.cupsWriteRequestData(http_, buffer.data(), static_cast<size_t>(read));
        }
        if (timed_out_) {
            return reason();
        }
        // The server's answer says why, also when it stopped taking the data.
        if (cups_.cupsFinishDocument(http_, dest_->name) > IPP_STATUS_OK_CONFLICTING ||
            written != HTTP_STATUS_CONTINUE) {
            return reason();
        }
        return read < 0 ? unreadable : QString();
    }

    // What went wrong with the last request, in a sentence.
    QString reason() const {
        if (timed_out_) {
            return QStringLiteral("The print server did not answer.");
        }
        const ipp_status_t status = cups_.cupsLastError();
        if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS && dest_ != nullptr) {
            return QStringLiteral("The printer \"%1\" is not accepting jobs.").arg(QString::fromUtf8(dest_->name));
        }
        QString said = QString::fromUtf8(cups_.cupsLastErrorString()).trimmed();
        if (said.isEmpty()) {
            said = QString::fromUtf8(cups_.ippErrorString(status));
        }
        if (said.endsWith(QLatin1Char('.'))) {
            said.chop(1);
        }
        return QStringLiteral("The print server said: %1.").arg(said);
    }

    cups_library cups_;
    http_t* http_ = nullptr;
    cups_dest_t* dest_ = nullptr;
    bool timed_out_ = false;
    QPageLayout page_;
};

}  // namespace

std::unique_ptr<print_destination> make_cups_destination() { return std::make_unique<cups_destination>(); }

}  // namespace kestrane
