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

enum class Outcome { Created, LeftAsItWas };

// Builds each database under a working name and moves it into place only when
// it is complete, so a failure never leaves a half-filled database behind.
// The demo data's dates are relative to today. Throws vbrt::Error.
Outcome createDemoDatabases(Mode mode, vbrt::DateTime today = vbrt::today());

}  // namespace demo
