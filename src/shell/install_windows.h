#pragma once

#include "common/program.h"

namespace kestrane {

// Tells every window slot of the program how to make its window.
void install_windows(program& app);

}  // namespace kestrane
