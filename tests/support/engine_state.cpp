/*
 * Forwards to ResetProgram, the same reset start-up uses.
 */
#include "support/engine_state.h"

#include "app/reset.h"

void ResetEngineTables() { ResetProgram(); }
