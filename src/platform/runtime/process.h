#pragma once
// The program's place in the system: its folders, command line and environment.
#include <string>
#include <string_view>

namespace vbrt {

// The writable data folder: $RIVE_DATA_DIR, else ~/.local/share/rive-ro-zudov; created when missing.
std::string dataDir();

// An environment variable's value; "" when unset.
std::string environVar(std::string_view name);

}  // namespace vbrt
