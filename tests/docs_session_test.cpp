// The example session of docs/automation.md, run against the executable: every documented
// reply must be what the game answers, so the paths and fields a reader copies are real.
#include "skystep_process.h"
#include "temp_dir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

struct Session {
  std::vector<std::string> args;  // after "$ skystep"
  std::vector<std::pair<std::string, std::string>> exchanges;  // sent line, documented reply
};

std::string Doc() {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path() / "docs" / "automation.md";
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The first text block under "## An example session".
Session ExampleSession(const std::string& doc) {
  Session session;
  const auto heading = doc.find("## An example session");
  if (heading == std::string::npos) return session;
  const auto open = doc.find("```text\n", heading);
  const auto close = doc.find("```", open + 8);
  std::istringstream block(doc.substr(open + 8, close - open - 8));
  std::string line;
  while (std::getline(block, line)) {
    if (line.rfind("$ skystep", 0) == 0) {
      std::istringstream words(line.substr(9));
      for (std::string w; words >> w;) session.args.push_back(w);
    } else if (line.rfind("> ", 0) == 0) {
      session.exchanges.emplace_back(line.substr(2), "");
    } else if (line.rfind("< ", 0) == 0 && !session.exchanges.empty()) {
      session.exchanges.back().second = line.substr(2);
    }
  }
  return session;
}

// The documented reply is the real one, cut short: every field it shows has the real value;
// a list of objects shows some of the real list's, in order; other lists are whole.
bool Shows(const json& doc, const json& real, std::string& where) {
  if (doc.is_object()) {
    if (!real.is_object()) return false;
    for (const auto& [key, value] : doc.items()) {
      if (!real.contains(key)) {
        where = "no field \"" + key + "\"";
        return false;
      }
      if (!Shows(value, real[key], where)) {
        where = key + (where.empty() ? "" : "." + where);
        return false;
      }
    }
    return true;
  }
  if (doc.is_array() && real.is_array() && !doc.empty() && doc[0].is_object()) {
    std::size_t at = 0;
    for (const json& wanted : doc) {
      std::string ignored;
      while (at < real.size() && !Shows(wanted, real[at], ignored)) ++at;
      if (at == real.size()) {
        where = "no element like " + wanted.dump();
        return false;
      }
      ++at;
    }
    return true;
  }
  if (doc.is_array()) {
    if (!real.is_array() || real.size() != doc.size()) return false;
    for (std::size_t i = 0; i < doc.size(); ++i)
      if (!Shows(doc[i], real[i], where)) return false;
    return true;
  }
  if (doc.is_number() && real.is_number())
    return std::abs(doc.get<double>() - real.get<double>()) <= 1e-9 * std::max(1.0, std::abs(doc.get<double>()));
  return doc == real;
}

}  // namespace

TEST(DocsSessionTest, TheDocumentedExampleSessionIsWhatTheGameAnswers) {
  const Session session = ExampleSession(Doc());
  ASSERT_FALSE(session.args.empty()) << "the example names no command";
  ASSERT_GE(session.exchanges.size(), 5u);
  skystep_test::TempDir home;
  skystep_test::SkystepProcess game(session.args, {{"XDG_DATA_HOME", home.path().string()}});
  ASSERT_TRUE(game.started());
  for (const auto& [sent, documented] : session.exchanges) {
    SCOPED_TRACE(sent);
    ASSERT_FALSE(documented.empty()) << "no documented reply";
    game.send(sent);
    const std::string reply = game.receive();
    ASSERT_FALSE(reply.empty()) << "no reply";
    std::string where;
    EXPECT_TRUE(Shows(json::parse(documented), json::parse(reply), where))
        << "documented: " << documented << "\nanswered:   " << reply.substr(0, 2000) << "\nat: " << where;
  }
  EXPECT_EQ(game.finish().exitCode, 0);
}
