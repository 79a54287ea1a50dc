#pragma once

#include <memory>

#include "common/printer.h"

namespace kestrane {

// The default printer of the CUPS server that the user's settings name
// (CUPS_SERVER, client.conf), asked through libcups. No answer of the server
// is awaited for more than a few seconds.
std::unique_ptr<print_destination> make_cups_destination();

}  // namespace kestrane
