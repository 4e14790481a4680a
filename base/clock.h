#pragma once
// The program's millisecond clock.
#include <cstdint>

// The platform's millisecond clock, wrapping after about 49 days.
std::uint32_t NowMs();
