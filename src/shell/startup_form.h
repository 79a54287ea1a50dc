#pragma once

#include <QLabel>
#include <QString>
#include <QTimer>
#include <cstdint>

#include "common/form.h"
#include "common/program.h"

namespace kestrane {

// The splash window: a chalkboard with the title for three ticks of its
// timer, then the main window. Its Load handler warns about large fonts.
class startup_form : public form {
    Q_OBJECT

public:
    // The timer's interval is a second; tests run it faster.
    explicit startup_form(program& app, int interval_ms = 1000);

    // The Timer event of Timer1.
    void Timer1_Timer();

protected:
    void on_load() override;
    void on_unload(std::int16_t& cancel) override;
    void showEvent(QShowEvent* event) override;

private:
    program& app_;
    QLabel* font_test_label = nullptr;
    QTimer* Timer1 = nullptr;
    std::int16_t tick_count = 0;
    // Ticks are not counted while the Load handler runs: the warning box
    // spins its own event loop, and the splash must not go before it is seen.
    bool loading_ = false;
    bool leaving_ = false;
};

}  // namespace kestrane
