#include "support/engine_state.h"

#include "app/shared_tables.h"

void ResetEngineTables() { ResetSharedTables(); }
