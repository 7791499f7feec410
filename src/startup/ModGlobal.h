#pragma once
// The start-up module: start and end of the program, settings, configuration,
// formatting routines, and the script runner with its statement builders.
// Its parts live in their own headers; this one gathers them.
#include "startup/ModGlobal_config.h"
#include "startup/ModGlobal_errors.h"
#include "startup/ModGlobal_format.h"
#include "startup/ModGlobal_forms.h"
#include "startup/ModGlobal_masks.h"
#include "startup/ModGlobal_script.h"
#include "startup/ModGlobal_startup.h"
