#pragma once

#include <QtGlobal>

namespace kestrane {

// The most characters a text box takes from the user: an edit that would
// leave more in it is refused whole, never cut. Far above any real entry; a
// box with the focus lays its whole text out again at every blink of the
// caret, which for this many characters still costs little.
inline constexpr qsizetype longest_box_text = 100000;

// Whether a box that keeps `kept` of its characters takes `added` more.
constexpr bool box_takes(qsizetype kept, qsizetype added) { return kept + added <= longest_box_text; }

}  // namespace kestrane
