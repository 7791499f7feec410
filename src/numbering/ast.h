#pragma once
// The module ast: voucher numbering and the business lookups.
#include "numbering/ast_lookups.h"
#include "numbering/ast_numbering.h"
