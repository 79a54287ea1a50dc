// Kestrane: estimates a high-school student's chances of admission to 153
// colleges. The splash window comes first; the program ends only through the
// goodbye window or the large-fonts warning.
#include <QApplication>

#include "common/ending_signals.h"
#include "common/fonts.h"
#include "common/form.h"
#include "common/program.h"
#include "common/program_icon.h"
#include "common/qt_platform.h"
#include "common/twips.h"
#include "shell/install_windows.h"
#include "shell/missing_display.h"

int main(int argc, char** argv) {
    kestrane::watch_for_missing_display();
    kestrane::use_whole_device_pixels();
    QApplication application(argc, argv);
    kestrane::stop_watching_for_missing_display();
    kestrane::install_fonts();
    // Closing the main window leaves the goodbye window; nothing but
    // end_program ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // Every window sets the icon itself; the message boxes take this one.
    QApplication::setWindowIcon(kestrane::program_icon());

    kestrane::qt_platform os;
    kestrane::program app(os);
    kestrane::install_windows(app);
    // Told to end (logging out, Ctrl+C), the program ends as through the
    // goodbye window.
    const kestrane::ending_signals told_to_end([&app] { app.end_program(); });

    // The splash window's Load handler may end the program before anything
    // is shown; there is then no event loop to run.
    app.startup_form.Show();
    if (app.ending) {
        return told_to_end.exit_status(0);
    }
    return told_to_end.exit_status(QApplication::exec());
}
