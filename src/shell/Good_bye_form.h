#pragma once

#include <QPushButton>
#include <cstdint>

#include "common/form.h"
#include "common/program.h"

namespace kestrane {

// The goodbye window, opened after the user confirms the quit. Its "Exit"
// button and any close request end the program.
class Good_bye_form : public form {
    Q_OBJECT

public:
    explicit Good_bye_form(program& app);

    // The Click event of CONTINUE_COMMAND.
    void CONTINUE_COMMAND_Click();

protected:
    void on_load() override;
    void on_unload(std::int16_t& cancel) override;

private:
    program& app_;
    QPushButton* CONTINUE_COMMAND = nullptr;
};

}  // namespace kestrane
