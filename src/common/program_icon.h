#pragma once

#include <QIcon>

namespace kestrane {

// The icon that every window of the program carries, loaded once and shared:
// an icon loaded for each window would keep memory for every window ever
// opened.
const QIcon& program_icon();

}  // namespace kestrane
