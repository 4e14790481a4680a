// The folders are layers in the order ARCHITECTURE.md writes down, and
// includes point only down that line. Modules include each other in a
// circle only inside the frame hub named there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Map {
  std::vector<std::string> layers;  // bottom first
  std::set<std::string> hub;        // modules such as "ui/frame"
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The layer order comes from the first line that is platform followed by folders joined with "<".
// For example, "platform < base < ui" gives platform, base, ui. The hub is the words after the
// first line whose first non-space text is "hub:".
Map ReadMap() {
  Map map;
  std::ifstream in(fs::path(TEST_SOURCE_DIR) / "ARCHITECTURE.md");
  const std::regex layerLine(R"(^\s*platform(\s*<\s*[a-z_]+)+\s*$)");
  for (std::string line; std::getline(in, line);) {
    if (map.layers.empty() && std::regex_match(line, layerLine)) {
      for (const std::string& w : Words(line))
        if (w != "<") map.layers.push_back(w);
    }
    const auto hub = line.find("hub:");
    if (map.hub.empty() && hub != std::string::npos && line.find_first_not_of(' ') == hub) {
      for (const std::string& w : Words(line.substr(hub + 4))) map.hub.insert(w);
    }
  }
  return map;
}

struct Include {
  std::string file;  // "ui/draw.cpp"
  int line = 0;
  std::string target;  // "base/text.h"
};

// Every quoted include with a folder in the files of the named layers.
std::vector<Include> Includes(const std::vector<std::string>& layers) {
  std::vector<Include> out;
  const fs::path root = TEST_SOURCE_DIR;
  for (const std::string& layer : layers) {
    if (!fs::is_directory(root / layer)) continue;
    // Walks each subfolder of every layer; a layer with no folder is skipped here and reported by
    // the first test.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / layer)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      std::ifstream in(e.path());
      int n = 0;
      for (std::string line; std::getline(in, line);) {
        n++;
        const std::string prefix = "#include \"";
        if (line.rfind(prefix, 0) != 0) continue;
        // Takes the text up to the closing quote; an include with no closing quote takes the rest
        // of the line.
        std::string target = line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
        // Includes without a folder name the same folder, so they cannot cross layers and are
        // dropped.
        if (target.find('/') == std::string::npos) continue;
        // Paths are made relative and use forward slashes, so FolderOf and ModuleOf can split
        // them.
        out.push_back({fs::relative(e.path(), root).generic_string(), n, target});
      }
    }
  }
  return out;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }
// A module is a .h/.cpp pair; an "_internal.h" beside it is its private half.
std::string ModuleOf(const std::string& path) {
  // For example, ui/draw_internal.h and ui/draw.cpp both give ui/draw, so a module's private
  // header and its source count as one node.
  std::string m = path.substr(0, path.rfind('.'));
  const std::string internal = "_internal";
  if (m.size() > internal.size() && m.ends_with(internal)) m.resize(m.size() - internal.size());
  return m;
}

// The includes among the given ones that run up the line.
std::vector<std::string> Upward(const std::vector<std::string>& layers, const std::vector<Include>& includes) {
  std::map<std::string, std::size_t> rank;
  for (std::size_t i = 0; i < layers.size(); i++) rank[layers[i]] = i;
  std::vector<std::string> out;
  for (const Include& inc : includes) {
    auto to = rank.find(FolderOf(inc.target));
    // Targets whose folder is not a layer are ignored.
    if (to == rank.end()) continue;
    // Only a strictly higher rank is reported, so includes within one folder pass.
    if (to->second > rank[FolderOf(inc.file)])
      out.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target);
  }
  return out;
}

// Circles of modules, each as the path that closes it.
std::vector<std::vector<std::string>> Circles(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> graph;
  for (const Include& inc : includes) {
    const std::string from = ModuleOf(inc.file), to = ModuleOf(inc.target);
    // Touching graph[from] makes every including module a node, even one whose only include is its
    // own header. That self-include is not an edge, so it never forms a circle.
    graph[from];
    if (from != to) graph[from].insert(to);
  }
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::vector<std::string>> circles;
  // A depth-first search: reaching a module still on the path (state 1) closes a circle, recorded
  // from that module to the end of the path. Modules marked done (state 2) are not entered again.
  std::function<void(const std::string&)> visit = [&](const std::string& m) {
    state[m] = 1;
    path.push_back(m);
    for (const std::string& next : graph[m]) {
      if (state[next] == 1) circles.emplace_back(std::find(path.begin(), path.end(), next), path.end());
      else if (state[next] == 0) visit(next);
    }
    path.pop_back();
    state[m] = 2;
  };
  // Starting from every unvisited module covers parts of the graph that cannot be reached from the
  // first one.
  for (const auto& [m, _] : graph)
    if (state[m] == 0) visit(m);
  return circles;
}

TEST(Layers, TheMapNamesEveryFolderAndTheHub) {
  const Map map = ReadMap();
  // Fewer than 9 words means the layer line was not found or was cut short.
  ASSERT_GE(map.layers.size(), 9u) << "no layer line in ARCHITECTURE.md";
  for (const std::string& layer : map.layers)
    EXPECT_TRUE(fs::is_directory(fs::path(TEST_SOURCE_DIR) / layer)) << layer;
  ASSERT_FALSE(map.hub.empty()) << "no hub line in ARCHITECTURE.md";
  for (const std::string& m : map.hub) EXPECT_TRUE(fs::exists(fs::path(TEST_SOURCE_DIR) / (m + ".h"))) << m;
}

TEST(Layers, NoIncludeRunsUpTheLine) {
  const Map map = ReadMap();
  const std::vector<Include> includes = Includes(map.layers);
  // Requiring more than 100 includes keeps a scan that finds nothing from passing the check below
  // with an empty report.
  ASSERT_GT(includes.size(), 100u);
  std::string report;
  for (const std::string& up : Upward(map.layers, includes)) report += "\n  " + up;
  EXPECT_TRUE(report.empty()) << "includes against the layer order:" << report;

  // The check itself: an include from the bottom layer to the top is caught.
  const std::vector<Include> planted = {{"base/text.cpp", 3, "app/startup.h"}, {"app/main.cpp", 1, "base/log.h"}};
  // Upward must report the include from base/text.cpp to app/startup.h and nothing else, so the
  // include from app/main.cpp, which runs down the order, has to pass.
  EXPECT_EQ(Upward(map.layers, planted), std::vector<std::string>{"base/text.cpp:3 includes app/startup.h"});
}

TEST(Layers, ModulesIncludeEachOtherInACircleOnlyInsideTheHub) {
  const Map map = ReadMap();
  std::string report;
  for (const std::vector<std::string>& circle : Circles(Includes(map.layers))) {
    // A circle is excused only when every module in it is a hub module; one outside module gets it
    // reported, written out closed back to its first module.
    const bool inHub = std::all_of(circle.begin(), circle.end(), [&](const std::string& m) { return map.hub.count(m); });
    if (inHub) continue;
    report += "\n  ";
    for (const std::string& m : circle) report += m + " -> ";
    report += circle.front();
  }
  EXPECT_TRUE(report.empty()) << "circles outside the frame hub:" << report;
}

}  // namespace
