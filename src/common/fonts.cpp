#include "common/fonts.h"

#include <QApplication>
#include <cstring>

namespace kestrane {

namespace {

// The installed fonts drawn for the Windows fonts the windows name. Liberation
// Sans and Liberation Serif share Arial's and Times' metrics; the narrow sans
// measures the small-fonts test text much as the old bitmap font did, where
// the usual fallback (DejaVu Sans) is far wider. A font is asked for by its
// installed name: under a name no font carries, Qt first works out a list of
// fallbacks from every installed font, which at start-up costs as much as
// drawing the splash window's text.
struct stand_in {
    const char* windows;
    const char* installed;
};

constexpr stand_in stand_ins[] = {
    {"MS Sans Serif", "Liberation Sans Narrow"},
    {"Arial", "Liberation Sans"},
    {"Comic Sans MS", "Comic Neue"},
    {"MS Reference Serif", "Liberation Serif"},
};

const char* installed_family(const char* family) {
    for (const stand_in& font : stand_ins) {
        if (std::strcmp(font.windows, family) == 0) {
            return font.installed;
        }
    }
    return family;
}

}  // namespace

void install_fonts() { QApplication::setFont(default_window_font()); }

QFont default_window_font() { return window_font("MS Sans Serif", 8.25); }

QFont window_font(const char* family, double point_size, bool bold) {
    QFont font(QString::fromLatin1(installed_family(family)));
    font.setPointSizeF(point_size);
    font.setBold(bold);
    return font;
}

}  // namespace kestrane
