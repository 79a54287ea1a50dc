#pragma once

#include <QFont>

namespace kestrane {

// Maps the Windows font names the windows ask for ("MS Sans Serif", "Arial",
// "Comic Sans MS", "MS Reference Serif") to installed Debian fonts and sets
// the default window font. Call once, after the QApplication exists.
void install_fonts();

// The default window font: what a control or label that names no font of its
// own is drawn and measured in.
QFont default_window_font();

// A named font at a point size, regular unless bold is asked for.
QFont window_font(const char* family, double point_size, bool bold = false);

}  // namespace kestrane
