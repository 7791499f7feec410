#pragma once
#include <string>

namespace vbrt {
// The program's version as major.minor.revision.
struct Version { int major, minor, revision; };
Version appVersion();
}
