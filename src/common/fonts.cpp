#include "common/fonts.h"

#include <QApplication>

namespace kestrane {

void install_fonts() {
    // Liberation Sans and Liberation Serif share Arial's and Times' metrics;
    // the narrow sans measures the small-fonts test text much as the old
    // bitmap font did, where the usual fallback (DejaVu Sans) is far wider.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans Narrow");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
    QFont::insertSubstitution("MS Reference Serif", "Liberation Serif");
    QApplication::setFont(default_window_font());
}

QFont default_window_font() { return window_font("MS Sans Serif", 8.25); }

QFont window_font(const char* family, double point_size, bool bold) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(point_size);
    font.setBold(bold);
    return font;
}

}  // namespace kestrane
