#pragma once
// The whole language runtime in one include.
#include "platform/runtime/arrays.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/process.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variant.h"
#include "platform/runtime/version.h"
