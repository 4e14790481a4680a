#include "support/engine_state.h"

#include "core/shared_tables.h"

void ResetEngineTables() { ResetSharedTables(); }
