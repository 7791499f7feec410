#pragma once
// The embedded demo databases: the business database "RIVEDEMO" and the
// statistics database beside it, built from schema/ and filled with the demo
// data of schema/demo/.
#include <chrono>
#include <string>

namespace demo {

inline constexpr const char* kBusinessDatabase = "RIVEDEMO";

// The demo data writes dates relative to the day it is loaded: "{HOY-n}" and
// "{HOY+n}" become the date n days before or after today as 'dd/mm/yy'.
std::string expandDates(std::string text, std::chrono::year_month_day today);

// Today's date on the computer's clock, in local time.
std::chrono::year_month_day localToday();

enum class Mode {
    Create,     // fails when the business database exists
    IfMissing,  // does nothing when the business database exists
    Force,      // recreates both databases
};

enum class Outcome { Created, LeftAsItWas };

// Builds each database under a working name and moves it into place only when
// it is complete, so a failure never leaves a half-filled database behind.
// Throws vbrt::Error.
Outcome createDemoDatabases(Mode mode, std::chrono::year_month_day today = localToday());

}  // namespace demo
