#pragma once
// The one reset of the whole program: every module's state back to what a
// fresh process has before start-up runs. main calls it first; the tests
// call it before every test, so that each starts where a real run starts.

// Every module's state at its start value, layer by layer. Touches no file
// and no device; the platform's own state is the platform's to reset.
void ResetProgram();
