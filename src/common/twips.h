#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <cmath>

#include "common/platform.h"

namespace kestrane {

// Twips follow the display's font size: 1440 make an inch, so a device pixel
// is 1440 / (logical DPI x device pixel ratio) twips, 15 at 96 DPI and 12 at
// 120 (large fonts). Window geometry counts logical pixels, each device pixel
// ratio device pixels wide, so one of them is 1440 / logical DPI twips: what
// this returns. Read from the primary screen once the QApplication exists.
inline float twips_per_pixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<float>(1440.0 / screen->logicalDotsPerInch()) : 15.0F;
}

// Qt scales windows by the desktop's font DPI over 96 (Xft.dpi 120 gives
// 1.25). At a fractional device pixel ratio a logical pixel ends between
// device pixels: frame lines and rules vanish or double, and a window reads
// its place back a pixel off. Rounded down, the ratio stays whole and Qt
// moves the rest into the logical DPI, which the fonts and the twips follow:
// Xft.dpi 120 and 144 give a ratio of 1 at 120 and 144 DPI, as QT_FONT_DPI
// does, and 192 a ratio of 2 at 96. A device pixel stays 1440 / DPI twips,
// and below a ratio of 2 every place in twips lands on its nearest device
// pixel. Call before the QApplication exists.
inline void use_whole_device_pixels() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

// Window definitions are in twips.
inline int to_pixels(float twips) { return static_cast<int>(std::lround(twips / twips_per_pixel())); }

inline QRect twips_rect(int left, int top, int width, int height) {
    return {to_pixels(static_cast<float>(left)), to_pixels(static_cast<float>(top)),
            to_pixels(static_cast<float>(width)), to_pixels(static_cast<float>(height))};
}

inline QSize twips_to_size(int width, int height) {
    return {to_pixels(static_cast<float>(width)), to_pixels(static_cast<float>(height))};
}

inline float to_twips(int pixels) { return static_cast<float>(pixels) * twips_per_pixel(); }

struct twips_point {
    float left = 0.0F;
    float top = 0.0F;
};

// Where a window goes when it loads: centred across the screen and moved down
// by the offset, all in twips and single precision, from the outer size. The
// offset is added after halving; nothing is rounded or clamped to the screen.
inline twips_point center_on_screen(twips_size screen, twips_size outer, float offset) {
    const float left = (screen.width - outer.width) / 2.0F;
    const float top = offset + (screen.height - outer.height) / 2.0F;
    return {left, top};
}

}  // namespace kestrane
