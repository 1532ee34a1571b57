// The command-line options of reading and writing drawing files, for the subcommands that do.
#pragma once

#include <CLI/CLI.hpp>

#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"

namespace vekhost {

// --join-tolerance and --fit-tolerance into *load; --new-only into *write when it is given.
void AddDrawingOptions(CLI::App* app, LoadOptions* load, WriteOptions* write);

}  // namespace vekhost
