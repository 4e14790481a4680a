#pragma once
// The one list of every shared table's start value, used by start-up and by
// the test fixtures alike, so that a table added to the program is reset in
// both places by adding it here.

// Every shared table of the program back to its start value. Needs the
// platform started; touches no file and no device.
void ResetSharedTables();
