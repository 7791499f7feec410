#pragma once
// The suite's component library: every class and the shared objects.
#include "platform/components/archivo_ini.h"
#include "platform/components/cartel.h"
#include "platform/components/dialogo.h"
#include "platform/components/error_report.h"
#include "platform/components/formularios.h"
#include "platform/components/shared.h"
#include "platform/components/sistema.h"
#include "platform/components/utilidades.h"
