#include "common/worker_thread.h"

#include <pthread.h>

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <utility>

namespace kestrane {

namespace {

// The exit codes of the waiting event loop; the program's end gives it 0,
// or -1 to one that starts once the end has begun.
constexpr int call_returned = 1;
constexpr int deadline_came = 2;

// Signals that end the program go to the window thread, which ends it in
// order; a write to a connection shut from outside fails with EPIPE rather
// than ending the program.
void keep_signals_away() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&blocked, signal);
    }
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

}  // namespace

struct worker_thread::shared {
    std::mutex lock;
    std::condition_variable changed;
    std::function<void()> call;  // given and not yet started
    bool busy = false;           // given and not yet returned
    bool stopping = false;
    // The event loop that waits for the call under way, told when it
    // returns; only set while that loop exists.
    QEventLoop* waiting = nullptr;
};

worker_thread::worker_thread() : state_(std::make_shared<shared>()) {
    thread_ = std::thread([state = state_] { serve(state); });
}

worker_thread::~worker_thread() {
    {
        const std::lock_guard<std::mutex> lock(state_->lock);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void worker_thread::serve(const std::shared_ptr<shared>& state) {
    keep_signals_away();
    std::unique_lock<std::mutex> lock(state->lock);
    for (;;) {
        state->changed.wait(lock, [&state] { return state->call || state->stopping; });
        if (!state->call) {
            return;
        }
        std::function<void()> call = std::exchange(state->call, nullptr);
        lock.unlock();
        call();
        call = nullptr;  // what it holds goes on this thread
        lock.lock();
        state->busy = false;
        if (QEventLoop* loop = state->waiting) {
            QMetaObject::invokeMethod(
                loop, [loop] { loop->exit(call_returned); }, Qt::QueuedConnection);
        }
        state->changed.notify_all();
    }
}

worker_thread::outcome worker_thread::run(std::function<void()> call, const QDeadlineTimer& deadline) {
    {
        const std::lock_guard<std::mutex> lock(state_->lock);
        state_->call = std::move(call);
        state_->busy = true;
    }
    state_->changed.notify_all();
    return finish(deadline);
}

worker_thread::outcome worker_thread::finish(const QDeadlineTimer& deadline) {
    QEventLoop loop;
    {
        const std::lock_guard<std::mutex> lock(state_->lock);
        if (!state_->busy) {
            return outcome::returned;
        }
        state_->waiting = &loop;
    }
    QTimer late;
    late.setSingleShot(true);
    // A coarse timer may fire 5% early.
    late.setTimerType(Qt::PreciseTimer);
    QObject::connect(&late, &QTimer::timeout, &loop, [&loop] { loop.exit(deadline_came); });
    late.start(std::chrono::milliseconds(deadline.remainingTime()));
    // Timers, painting and the window system's other events go on; what the
    // user types or clicks waits until the loop ends, as does a request to
    // close a window.
    const int code = loop.exec(QEventLoop::ExcludeUserInputEvents);
    {
        const std::lock_guard<std::mutex> lock(state_->lock);
        state_->waiting = nullptr;
        if (!state_->busy) {
            return outcome::returned;
        }
    }
    return code == deadline_came ? outcome::late : outcome::ending;
}

bool worker_thread::wait_idle(const QDeadlineTimer& deadline) {
    std::unique_lock<std::mutex> lock(state_->lock);
    return state_->changed.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()),
                                    [this] { return !state_->busy; });
}

void worker_thread::detach() {
    {
        const std::lock_guard<std::mutex> lock(state_->lock);
        state_->stopping = true;
    }
    state_->changed.notify_all();
    thread_.detach();
}

}  // namespace kestrane
