/*
 * Reports the program's version as a fixed major, minor and revision.
 */
#include "platform/runtime/version.h"

namespace vbrt {
Version appVersion() { return {1, 0, 0}; }
}
