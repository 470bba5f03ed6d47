// The server functions of the SQL actions, through the ODBC bridge.
#pragma once

#include "language/actions/service_families.h"

const cServerFunctions& builtServerFunctions();
