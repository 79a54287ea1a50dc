#include "shell/confirm_quit.h"

namespace kestrane {

void confirm_quit(program& app, std::int16_t& cancel) {
    const int answer = app.os.show_message_box("Are You Sure You Want To Quit?", style_yes_no_question, "Quit?");
    if (answer != answer_yes) {
        cancel = -1;
        return;
    }
    // The goodbye window is up before the main window goes, so the program
    // always has a window.
    app.Good_bye_form.Load();
    app.Good_bye_form.Show();
}

}  // namespace kestrane
