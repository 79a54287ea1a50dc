/*
 * Hands the three ending signals from the handler to the window thread through a socket pair:
 * on_signal writes the signal's number as one byte, the notifier then wakes read_signal, which
 * keeps the first number and runs end_program.
 */
#include "common/ending_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <utility>

namespace kestrane {

namespace {

constexpr int ending[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's end of the socket pair, and the window thread's.
int signal_socket[2] = {-1, -1};

void on_signal(int number) {
    // The handler restores errno, so the code it interrupted sees its own value.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signal_socket[0], &byte, 1);
    errno = saved;
}

}  // namespace

ending_signals::ending_signals(std::function<void()> end_program) : end_program_(std::move(end_program)) {
    // Without the pair no handler is installed, and the signals keep their default effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_socket) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(signal_socket[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ending_signals::read_signal);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND puts the default action back after the first signal, so a second one ends the
    // program at once.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int number : ending) {
        ::sigaction(number, &action, nullptr);
    }
}

ending_signals::~ending_signals() {
    for (const int number : ending) {
        std::signal(number, SIG_DFL);
    }
    for (int& end : signal_socket) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

int ending_signals::exit_status(int status) const { return received_ != 0 ? 128 + received_ : status; }

void ending_signals::read_signal() {
    unsigned char byte = 0;
    if (::read(signal_socket[1], &byte, 1) != 1 || received_ != 0) {
        return;
    }
    received_ = byte;
    notifier_->setEnabled(false);
    end_program_();
}

}  // namespace kestrane
