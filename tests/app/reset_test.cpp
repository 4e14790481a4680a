// The program's state resets as one: every variable a module keeps at file
// scope is set back by a reset function of its own module that ResetProgram
// reaches, so a table added without a reset fails here rather than leaking
// from one test, or one run through start-up, into the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The program's own layers; platform/ keeps its state behind its own reset.
constexpr const char* Layers[] = {"base", "config", "audio", "scores", "online", "ui", "game", "app"};

// Names of functions that put state back at its start value.
const std::regex ResetName(R"(\b((?:Reset|StoreDefault|Fill|BuildDefault)\w*)\s*\()");

struct Source {
  std::string path;
  std::vector<std::string> lines;
};

std::vector<Source> Sources() {
  std::vector<Source> out;
  for (const char* layer : Layers) {
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(TEST_SOURCE_DIR) / layer)) {
      if (e.path().extension() != ".cpp") continue;
      Source s{std::string(layer) + "/" + e.path().filename().string(), {}};
      std::ifstream in(e.path());
      for (std::string line; std::getline(in, line);) s.lines.push_back(line);
      out.push_back(std::move(s));
    }
  }
  return out;
}

// The names a file-scope definition such as "int A = 0, B[3];" defines;
// none for constants, declarations of functions and everything else.
std::vector<std::string> DefinedNames(const std::string& line) {
  static const std::regex skip(
      R"(^(const|constexpr|extern|using|enum|struct|class|namespace|typedef|template|static_assert|return|#|//|\}|\s))");
  if (line.empty() || line.back() != ';' || std::regex_search(line, skip)) return {};
  const std::string head = line.substr(0, line.find('='));
  if (head.find('(') != std::string::npos) return {};
  // Split the declarators at commas outside brackets.
  std::vector<std::string> parts(1);
  int depth = 0;
  for (char c : line.substr(0, line.size() - 1)) {
    if (c == '<' || c == '[' || c == '{' || c == '(') depth++;
    if (c == '>' || c == ']' || c == '}' || c == ')') depth--;
    if (c == ',' && depth == 0) parts.emplace_back();
    else parts.back() += c;
  }
  std::vector<std::string> names;
  static const std::regex name(R"(([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*$)");
  for (std::string p : parts) {
    p = p.substr(0, p.find('='));
    p = p.substr(0, p.find('{'));
    std::smatch m;
    if (std::regex_search(p, m, name)) names.push_back(m[1]);
  }
  return names;
}

// Reset functions by name, with their bodies and the file that defines them.
struct ResetFunction {
  std::string file;
  std::string body;
};

std::map<std::string, ResetFunction> ResetFunctions(const std::vector<Source>& sources) {
  std::map<std::string, ResetFunction> out;
  static const std::regex head(R"(^void ((?:Reset|StoreDefault|Fill|BuildDefault)\w*)\(\) \{(.*)$)");
  for (const Source& s : sources) {
    for (std::size_t i = 0; i < s.lines.size(); i++) {
      std::smatch m;
      if (!std::regex_match(s.lines[i], m, head)) continue;
      std::string body = m[2];
      // A one-line body ends on its own line; a longer one at the "}" that
      // closes it in the first column.
      if (body.empty() || body.back() != '}')
        for (std::size_t j = i + 1; j < s.lines.size() && s.lines[j] != "}"; j++) body += "\n" + s.lines[j];
      out[m[1]] = {s.path, body};
    }
  }
  return out;
}

TEST(ProgramReset, EveryFileScopeVariableIsResetThroughResetProgram) {
  const std::vector<Source> sources = Sources();
  const std::map<std::string, ResetFunction> resets = ResetFunctions(sources);
  ASSERT_TRUE(resets.count("ResetProgram")) << "no ResetProgram in app/";

  // The reset functions ResetProgram reaches, directly or through others.
  std::set<std::string> reached;
  std::vector<std::string> todo = {"ResetProgram"};
  while (!todo.empty()) {
    const std::string f = todo.back();
    todo.pop_back();
    if (!reached.insert(f).second) continue;
    auto it = resets.find(f);
    if (it == resets.end()) continue;
    for (std::sregex_iterator m(it->second.body.begin(), it->second.body.end(), ResetName), end; m != end; ++m)
      todo.push_back((*m)[1]);
  }

  // Per file, the text of the reached reset functions it defines.
  std::map<std::string, std::string> resetText;
  for (const auto& [name, f] : resets)
    if (reached.count(name)) resetText[f.file] += f.body + "\n";

  int variables = 0;
  std::string report;
  for (const Source& s : sources) {
    for (std::size_t i = 0; i < s.lines.size(); i++) {
      for (const std::string& v : DefinedNames(s.lines[i])) {
        variables++;
        if (!std::regex_search(resetText[s.path], std::regex("\\b" + v + "\\b")))
          report += "\n  " + s.path + ":" + std::to_string(i + 1) + " " + v;
      }
    }
  }
  EXPECT_GT(variables, 100);
  EXPECT_TRUE(report.empty()) << "kept at file scope but reset by nothing ResetProgram reaches:" << report;
}

TEST(ProgramReset, TheScanReadsDefinitionsAsTheCodeWritesThem) {
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"int W = 1280;", {"W"}},
      {"std::string MotdLines[20];", {"MotdLines"}},
      {"int Page = 0, Slide = 0, ClickLatch = 0;", {"Page", "Slide", "ClickLatch"}},
      {"float JoyRestX[5], JoyRestY[5];", {"JoyRestX", "JoyRestY"}},
      {"std::map<int, int> Table{};", {"Table"}},
      {"constexpr int Places = 25;", {}},
      {"const std::string Hyphens(28, '-');", {}},
      {"void ResetOverlay();", {}},
      {"  int local = 0;", {}},
  };
  for (const auto& [line, names] : cases) EXPECT_EQ(DefinedNames(line), names) << line;
}

}  // namespace
