// The program's modules import one way: no module reaches, through its
// includes, back to itself. The one exception is the frame hub: EndFrame
// calls the panels and menus, and they end their own frames through it, so
// includes of ui/frame.h are left out of the check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Module ("ui/draw") -> the modules its .h and .cpp include.
std::map<std::string, std::set<std::string>> IncludeGraph() {
  std::map<std::string, std::set<std::string>> graph;
  const fs::path root = TEST_SOURCE_DIR;
  for (const char* folder : {"core", "config", "ui", "audio", "game", "scores", "online"}) {
    if (!fs::is_directory(root / folder)) continue;
    for (const fs::directory_entry& e : fs::directory_iterator(root / folder)) {
      std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::string module = std::string(folder) + "/" + e.path().stem().string();
      graph[module];
      std::ifstream in(e.path());
      for (std::string line; std::getline(in, line);) {
        const std::string prefix = "#include \"";
        if (line.rfind(prefix, 0) != 0) continue;
        std::string target = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
        target = target.substr(0, target.rfind('.'));
        if (target == module || target == "ui/frame" || target.rfind("platform/", 0) == 0) continue;
        graph[module].insert(target);
      }
    }
  }
  return graph;
}

TEST(Imports, NoModuleIncludesItsWayBackToItself) {
  auto graph = IncludeGraph();
  ASSERT_GT(graph.size(), 10u);
  // Depth-first search; a module met again while still on the path closes a
  // circle, which is reported as the path that makes it.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> circles;
  std::function<void(const std::string&)> visit = [&](const std::string& m) {
    state[m] = 1;
    path.push_back(m);
    for (const std::string& next : graph[m]) {
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        circles.push_back(circle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[m] = 2;
  };
  for (const auto& [m, _] : graph)
    if (state[m] == 0) visit(m);
  EXPECT_TRUE(circles.empty()) << circles.front();
}

}  // namespace
