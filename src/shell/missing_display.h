#pragma once

namespace kestrane {

// Without a display to open, Qt aborts while the application is built and
// advises reinstalling the program. Called before the QApplication is built,
// this turns that failure into one plain line on standard error and exit
// status 1; Qt's other messages meanwhile are held back.
void watch_for_missing_display();

// Called once the QApplication is built: Qt's messages, those held back
// included, go where they went before.
void stop_watching_for_missing_display();

}  // namespace kestrane
