/*
 * Reads the platform's millisecond clock for the whole program.
 */
#include "base/clock.h"

#include "platform/clock.h"

std::uint32_t NowMs() { return plat::Millisecs(); }
