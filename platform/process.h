#pragma once
// The process itself: start, end, a debugging channel and memory figures.
#include <cstdint>
#include <string>

namespace plat {

// Prepares the platform (subsystems, event queue). Safe to call twice.
bool Startup();

// Ends the process with an exit code. Headless runs hand control back to the
// test harness instead.
[[noreturn]] void EndProcess(int code);

// A debugging channel; discarded outside debug builds.
void DebugTrace(const std::string& text);

// Bytes the process currently holds from the heap allocator.
std::uint64_t AllocatedBytes();

}  // namespace plat
