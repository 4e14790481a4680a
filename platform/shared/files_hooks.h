#pragma once
// Test hook of the file layer: writes under a folder fail as on a read-only
// disk (the tests run as root, where permissions would not stop them).
#include <string>

namespace plat {
void SetWriteFailFolder(const std::string& folder);
// Forgets the data tree, as before start-up.
void ResetDataTree();
}
