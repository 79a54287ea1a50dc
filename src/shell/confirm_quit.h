#pragma once

#include <cstdint>

#include "common/program.h"

namespace kestrane {

// Asked once for every request to close the main window. Yes lets the close
// go on and opens the goodbye window first; any other answer sets cancel.
void confirm_quit(program& app, std::int16_t& cancel);

}  // namespace kestrane
