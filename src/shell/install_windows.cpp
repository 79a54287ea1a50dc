/*
 * Registers a factory for each of the program's seven window slots. Each factory is a lambda that
 * captures the program by reference and builds its window with it. No window is created here, so
 * the program must outlive every slot that may call these factories.
 */
#include "shell/install_windows.h"

#include "estimator/admission_form.h"
#include "guidance/about_form.h"
#include "guidance/help_forms.h"
#include "shell/Good_bye_form.h"
#include "shell/startup_form.h"

namespace kestrane {

void install_windows(program& app) {
    app.startup_form.set_factory([&app] { return new startup_form(app); });
    app.admission_form.set_factory([&app] { return new admission_form(app); });
    app.Good_bye_form.set_factory([&app] { return new Good_bye_form(app); });
    app.class_rank_help_form.set_factory([&app] { return new class_rank_help_form(app); });
    app.SAT_help_form.set_factory([&app] { return new SAT_help_form(app); });
    app.extracurricular_rank_help_form.set_factory([&app] { return new extracurricular_rank_help_form(app); });
    app.about_form.set_factory([&app] { return new about_form(app); });
}

}  // namespace kestrane
