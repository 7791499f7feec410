#pragma once
// The start-up module: start and end of the program, settings, configuration,
// formatting routines, and the script runner with its statement builders.
// Its parts live in their own headers; this one gathers them.
#if __has_include("startup/ModGlobal_script.h")
#include "startup/ModGlobal_script.h"
#endif
#if __has_include("startup/ModGlobal_errors.h")
#include "startup/ModGlobal_errors.h"
#endif
#if __has_include("startup/ModGlobal_startup.h")
#include "startup/ModGlobal_startup.h"
#endif
#if __has_include("startup/ModGlobal_config.h")
#include "startup/ModGlobal_config.h"
#endif
#if __has_include("startup/ModGlobal_format.h")
#include "startup/ModGlobal_format.h"
#endif
#if __has_include("startup/ModGlobal_forms.h")
#include "startup/ModGlobal_forms.h"
#endif
