#include "support/db_fixture.h"
