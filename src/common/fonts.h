#pragma once

#include <QFont>

namespace kestrane {

// Makes the default window font the application's font. Call once, after
// the QApplication exists.
void install_fonts();

// The default window font: what a control or label that names no font of its
// own is drawn and measured in.
QFont default_window_font();

// The font drawn for a font the windows name ("MS Sans Serif", "Arial",
// "Comic Sans MS", "MS Reference Serif": installed Debian fonts stand in for
// them) at a point size, regular unless bold is asked for.
QFont window_font(const char* family, double point_size, bool bold = false);

}  // namespace kestrane
