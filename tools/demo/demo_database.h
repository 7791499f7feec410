#pragma once
// The embedded demo databases: the business database "RIVEDEMO" and the
// statistics database beside it, built from schema/ and filled with the demo
// data of schema/demo/.
#include "platform/runtime/dates.h"

namespace demo {

inline constexpr const char* kBusinessDatabase = "RIVEDEMO";

enum class Mode {
    Create,     // fails when the business database exists
    IfMissing,  // does nothing when the business database exists
    Force,      // recreates both databases
};

// A database in the data folder that is a symbolic link the system cannot
// follow to its end (the target missing, or out of reach: a share not mounted
// yet) counts as existing, not as missing: Create and IfMissing stop before
// they remove or make anything (vbrt::Error 75, naming the link and its
// target), whichever of the two databases it is. Force replaces the link
// itself with the new file, never what the link names nor the files beside it.

enum class Outcome { Created, LeftAsItWas };

// Builds each database under a working name and moves it into place only when
// it is complete, so a failure never leaves a half-filled database behind.
// The demo data's dates are relative to today. Throws vbrt::Error.
Outcome createDemoDatabases(Mode mode, vbrt::DateTime today = vbrt::today());

}  // namespace demo
