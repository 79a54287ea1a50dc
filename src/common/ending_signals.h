#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace kestrane {

// Ends the program in order on SIGTERM, SIGINT or SIGHUP, whatever it is
// doing: the handler only writes the signal's number to a socket pair, and
// the window thread runs end_program once it reads it there. A second signal
// ends the program at once, as it would without this.
class ending_signals : public QObject {
public:
    explicit ending_signals(std::function<void()> end_program);
    ~ending_signals() override;
    ending_signals(const ending_signals&) = delete;
    ending_signals& operator=(const ending_signals&) = delete;

    // 128 plus the number of the signal that ended the program, as a shell
    // reports a program that a signal ended; else status.
    int exit_status(int status) const;

private:
    void read_signal();

    std::function<void()> end_program_;
    QSocketNotifier* notifier_ = nullptr;
    int received_ = 0;
};

}  // namespace kestrane
