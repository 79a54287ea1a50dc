// Printing when something other than a working print server answers on the
// print server's port: it closes the connection, answers with an HTTP error
// or with garbage, says nothing, or answers one byte at a time. Each gives
// its own message in bounded time, and the windows are painted while the
// program waits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/cups_destination.h"
#include "common/fonts.h"
#include "common/printer.h"
#include "fake_platform.h"
#include "painted_while_waiting.h"

using namespace kestrane;
using kestrane::testing::fake_platform;
using kestrane::testing::painted_while_waiting;

namespace {

enum class fault { closes, http_error, garbage, silent, trickles };

// A server on a loopback port that reads each request and then answers as
// its fault says; every connection is served on a thread of its own until
// the server goes.
class faulty_server {
public:
    explicit faulty_server(fault how) : how_(how) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
        accepting_ = std::thread([this] { accept_all(); });
    }

    ~faulty_server() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (accepting_.joinable()) {
            accepting_.join();
        }
        for (std::thread& serving : serving_) {
            serving.join();
        }
        ::close(listener_);
    }

    faulty_server(const faulty_server&) = delete;
    faulty_server& operator=(const faulty_server&) = delete;

    int port() const { return port_; }
    int connections() const { return connections_; }

private:
    void accept_all() {
        for (;;) {
            const int connection = ::accept(listener_, nullptr, nullptr);
            if (connection < 0 || stopping_) {
                if (connection >= 0) {
                    ::close(connection);
                }
                return;
            }
            ++connections_;
            serving_.emplace_back([this, connection] {
                serve(connection);
                ::close(connection);
            });
        }
    }

    // Waits up to the time given for the client to say something or go;
    // false once it has gone or the server stops.
    bool still_there(int connection, int milliseconds) {
        for (int waited = 0; waited < milliseconds && !stopping_; waited += 50) {
            pollfd ready{connection, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0) {
                char buffer[4096];
                if (::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) {
                    return false;
                }
            }
        }
        return !stopping_;
    }

    void answer(int connection, const std::string& text) { ::send(connection, text.data(), text.size(), MSG_NOSIGNAL); }

    void serve(int connection) {
        // The request, as much of it as comes within a moment.
        if (!still_there(connection, 300)) {
            return;
        }
        switch (how_) {
            case fault::closes:
                return;
            case fault::http_error:
                answer(connection,
                       "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                still_there(connection, 1000);
                return;
            case fault::garbage:
                answer(connection, std::string("\x16\x03\x01 nothing a print server would say \xff\xfe\r\n\r\n", 42));
                still_there(connection, 1000);
                return;
            case fault::silent:
                still_there(connection, 120000);
                return;
            case fault::trickles: {
                // A byte a second: each comes before any wait for an answer
                // would end.
                const std::string reply =
                    "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000\r\n\r\n" +
                    std::string(100000, '\x02');
                for (const char byte : reply) {
                    answer(connection, std::string(1, byte));
                    if (!still_there(connection, 1000)) {
                        return;
                    }
                }
                return;
            }
        }
    }

    fault how_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread accepting_;
    std::vector<std::thread> serving_;
};

}  // namespace

class faulty_print_server_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        install_fonts();
        for (const char* name : {"PRINTER", "LPDEST", "CUPS_USER"}) {
            qunsetenv(name);
        }
        // No user's or system's client settings.
        qputenv("HOME", QDir::tempPath().toUtf8());
        qputenv("CUPS_SERVERROOT", "/nonexistent");
    }

    void a_fault_gives_its_own_message_data() {
        QTest::addColumn<fault>("how");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("at_least_ms");  // how long the program waits
        QTest::addColumn<int>("at_most_ms");
        const QString not_understood = "The print server gave no answer that could be understood.";
        const QString silent = "The print server did not answer.";
        QTest::newRow("it closes the connection") << fault::closes << not_understood << 0 << 3000;
        QTest::newRow("it answers HTTP 500")
            << fault::http_error << "The print server said: Internal Server Error." << 0 << 3000;
        QTest::newRow("it answers garbage") << fault::garbage << not_understood << 0 << 3000;
        // Each answer is awaited for 5 s; the whole conversation for 15 s.
        QTest::newRow("it says nothing") << fault::silent << silent << 4500 << 8000;
        QTest::newRow("it answers a byte a second") << fault::trickles << silent << 14500 << 18000;
    }

    // One "Printing failed" message that names what happened, in good time;
    // the windows are painted and the wait cursor shows all the while.
    void a_fault_gives_its_own_message() {
        QFETCH(fault, how);
        QFETCH(QString, reason);
        QFETCH(int, at_least_ms);
        QFETCH(int, at_most_ms);
        faulty_server server(how);
        QVERIFY(server.port() != 0);
        qputenv("CUPS_SERVER", QByteArray("127.0.0.1:") + QByteArray::number(server.port()));

        painted_while_waiting painted;
        QVERIFY(painted.show());

        fake_platform os;
        os.answers = {answer_ok};
        line_printer printer(os, &make_cups_destination);
        QElapsedTimer waited;
        waited.start();
        painted.start(100);
        printer.print_line("Primary Schools");
        printer.print_line(" 55%  First College\r\n");
        printer.EndDoc();
        painted.stop();
        const qint64 milliseconds = waited.elapsed();

        QCOMPARE(os.boxes.size(), std::size_t{1});
        QCOMPARE(os.boxes[0].prompt, reason + " Nothing was printed.");
        QCOMPARE(os.boxes[0].title, QString("Printing failed"));
        QVERIFY(server.connections() >= 1);
        QVERIFY2(milliseconds >= at_least_ms && milliseconds <= at_most_ms,
                 qPrintable(QString("the message came after %1 ms").arg(milliseconds)));
        // Ticks come every 100 ms while the window thread is free; the box
        // comes after the wait, without the wait cursor.
        const qint64 expected_ticks = milliseconds / 100;
        QVERIFY2(painted.ticks >= expected_ticks / 2,
                 qPrintable(QString("%1 ticks in %2 ms of waiting").arg(painted.ticks).arg(milliseconds)));
        QCOMPARE(painted.ticks_with_wait_cursor, painted.ticks);
        QCOMPARE(painted.repainted, painted.ticks);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    faulty_print_server_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "faulty_print_server_test.moc"
