#pragma once

#include <QDeadlineTimer>
#include <functional>
#include <memory>
#include <thread>

namespace kestrane {

// A thread of its own for calls that may block on the outside world, such as
// a print server: the window thread waits for each call with its windows
// painted and the user's input held until the wait ends, and stops waiting at
// a deadline or when the program begins to end.
class worker_thread {
public:
    worker_thread();
    // Waits for the call under way, if any: detach a thread whose call may
    // not return soon.
    ~worker_thread();
    worker_thread(const worker_thread&) = delete;
    worker_thread& operator=(const worker_thread&) = delete;

    enum class outcome {
        returned,  // the call returned
        late,      // the deadline came first; the call goes on
        ending,    // the program began to end meanwhile; the call goes on
    };

    // Runs call on the thread and waits for it. Call only when no call is
    // under way. Deadlines here are finite.
    outcome run(std::function<void()> call, const QDeadlineTimer& deadline);
    // Waits in the same way for the call under way, if any.
    outcome finish(const QDeadlineTimer& deadline);
    // Waits without handling any event, at most until the deadline; true when
    // no call is under way any more.
    bool wait_idle(const QDeadlineTimer& deadline);
    // Leaves the call under way to return in its own time; the thread ends
    // after it.
    void detach();

private:
    struct shared;
    static void serve(const std::shared_ptr<shared>& state);

    std::shared_ptr<shared> state_;
    std::thread thread_;
};

}  // namespace kestrane
