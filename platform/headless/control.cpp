#include "headless/control.h"

#include "headless/snapshot.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace platform::headless {

namespace {

using nlohmann::json;

// A command that cannot be carried out; its message becomes the reply's error. The message
// is kept whole: what() would cut it at a NUL that came in with the command.
class CommandError : public std::exception {
 public:
  explicit CommandError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

constexpr std::array<std::pair<std::string_view, engine::Key>, 10> kKeys{{
    {"Escape", engine::Key::Escape},
    {"Space", engine::Key::Space},
    {"Left", engine::Key::Left},
    {"Right", engine::Key::Right},
    {"Up", engine::Key::Up},
    {"Down", engine::Key::Down},
    {"A", engine::Key::A},
    {"D", engine::Key::D},
    {"W", engine::Key::W},
    {"S", engine::Key::S},
}};

const json& field(const json& cmd, const char* name) {
  auto it = cmd.find(name);
  if (it == cmd.end()) throw CommandError(std::string("missing field \"") + name + "\"");
  return *it;
}

std::string stringField(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  if (!v.is_string()) throw CommandError(std::string("\"") + name + "\" must be a string");
  return v.get<std::string>();
}

float numberField(const json& cmd, const char* name) {
  const json& v = field(cmd, name);
  constexpr double kLargest = std::numeric_limits<float>::max();
  // A double past the float range has no float value: converting it would be undefined.
  if (!v.is_number() || !(std::abs(v.get<double>()) <= kLargest))
    throw CommandError(std::string("\"") + name + "\" must be a number within the float range");
  return v.get<float>();
}

// An integer field in [low, high]; the fallback when absent and one is given.
std::int64_t integerField(const json& cmd, const char* name, std::int64_t low, std::int64_t high,
                          std::optional<std::int64_t> fallback = {}) {
  if (fallback && !cmd.contains(name)) return *fallback;
  const json& v = field(cmd, name);
  const std::string range = " from " + std::to_string(low) + " to " + std::to_string(high);
  if (!v.is_number_integer()) throw CommandError(std::string("\"") + name + "\" must be an integer" + range);
  std::int64_t value = 0;
  if (v.is_number_unsigned()) {
    // Read as signed, a value past the int64 range would wrap to a negative one.
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::max<std::int64_t>(high, 0)))
      throw CommandError(std::string("\"") + name + "\" must be" + range);
    value = static_cast<std::int64_t>(u);
  } else {
    value = v.get<std::int64_t>();
  }
  if (value < low || value > high) throw CommandError(std::string("\"") + name + "\" must be" + range);
  return value;
}

// Nesting depth of the arrays and objects in a line, counted before parsing: a reply copies
// the command's id, and copying a deeply nested value recurses once per level.
int nestingDepth(const std::string& line) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : line) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// The text of the number a top-level field of a JSON object holds, as written: a parse that
// only watches for that field's value.
class RawNumberOfField : public nlohmann::json_sax<json> {
 public:
  explicit RawNumberOfField(std::string field) : field_(std::move(field)) {}
  std::optional<std::string> raw;

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t& text) override {
    if (watching_) raw = text;
    return value();
  }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t& k) override {
    watching_ = depth_ == 1 && k == field_;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool value() {
    watching_ = false;
    return true;
  }
  bool open() {
    watching_ = false;
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  std::string field_;
  int depth_ = 0;
  bool watching_ = false;
};

std::optional<std::string> rawTopLevelNumber(const std::string& line, const char* field) {
  RawNumberOfField finder(field);
  json::sax_parse(line, &finder);
  return finder.raw;
}

engine::Key keyOf(const std::string& name) {
  for (const auto& [n, k] : kKeys)
    if (n == name) return k;
  throw CommandError("unknown key \"" + name + "\"");
}

json frameState(engine::Engine& engine) {
  return json{{"ok", true},
              {"scene", engine.activeSceneIndex()},
              {"frame", engine.time().frameCount},
              {"time", engine.time().time}};
}

class Session {
 public:
  Session(engine::Engine& engine, HeadlessHost& host, const ControlLimits& limits, ControlObserver observer)
      : engine_(engine), host_(host), limits_(limits), observer_(std::move(observer)) {}

  bool done() const { return done_; }

  json handle(const std::string& line) {
    rawId_.reset();
    if (nestingDepth(line) > limits_.maxDepth)
      return error("nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
    json cmd;
    try {
      cmd = json::parse(line);
    } catch (const json::exception& e) {  // a syntax error, or a number too large for a double
      return error(std::string("not JSON: ") + e.what());
    }
    json reply;
    try {
      if (!cmd.is_object()) throw CommandError("a command is a JSON object");
      reply = dispatch(stringField(cmd, "cmd"), cmd);
    } catch (const CommandError& e) {
      reply = error(e.message());
    } catch (const json::exception& e) {
      reply = error(e.what());
    }
    if (engine_.quitRequested() && !done_) {
      reply["quit"] = true;  // the game asked to quit: the session ends with this reply
      done_ = true;
    }
    if (cmd.is_object() && cmd.contains("id")) {
      reply["id"] = cmd["id"];
      // A number past what a double holds exactly (an integer past 64 bits) comes back as
      // its text, not rounded.
      if (cmd["id"].is_number_float()) rawId_ = rawTopLevelNumber(line, "id");
    }
    return reply;
  }

  // The reply as its line: the id, when it was a number kept as text, written as given.
  std::string written(json reply) const {
    if (!rawId_) return reply.dump(-1, ' ', false, json::error_handler_t::replace);
    reply.erase("id");
    std::string text = reply.dump(-1, ' ', false, json::error_handler_t::replace);
    text.insert(text.size() - 1, std::string(reply.empty() ? "" : ",") + "\"id\":" + *rawId_);
    return text;
  }

 private:
  static json error(const std::string& message) { return json{{"ok", false}, {"error", message}}; }

  json dispatch(const std::string& name, const json& cmd) {
    if (name == "step") return step(cmd);
    if (name == "pointer") return pointer(cmd);
    if (name == "key") return key(cmd);
    if (name == "click") return click(cmd);
    if (name == "load") return load(cmd);
    if (name == "seed") return seed(cmd);
    if (name == "snapshot") return snapshot();
    if (name == "quit") {
      done_ = true;
      return json{{"ok", true}, {"quit", true}};
    }
    throw CommandError("unknown command \"" + name + "\"");
  }

  json step(const json& cmd) {
    const std::int64_t frames = integerField(cmd, "frames", 0, limits_.maxStepFrames, 1);
    for (std::int64_t i = 0; i < frames && !engine_.quitRequested(); ++i) host_.Step(1);
    return frameState(engine_);
  }

  static engine::Vec2 point(const json& cmd) {
    const float x = numberField(cmd, "x");  // x first: its error is reported first
    return {x, numberField(cmd, "y")};
  }

  json pointer(const json& cmd) {
    const std::string action = stringField(cmd, "action");
    if (action == "down") {
      const engine::Vec2 p = point(cmd);
      host_.PointerDown(p.x, p.y);
    } else if (action == "move") {
      const engine::Vec2 p = point(cmd);
      host_.PointerMove(p.x, p.y);
    } else if (action == "up") {
      if (cmd.contains("x") || cmd.contains("y")) {
        const engine::Vec2 p = point(cmd);
        host_.PointerMove(p.x, p.y);
      }
      host_.PointerUp();
    } else {
      throw CommandError("pointer action must be down, move or up");
    }
    return json{{"ok", true}};
  }

  json key(const json& cmd) {
    const engine::Key k = keyOf(stringField(cmd, "key"));
    const std::string action = stringField(cmd, "action");
    if (action == "down")
      host_.SetKey(k, true);
    else if (action == "up")
      host_.SetKey(k, false);
    else if (action == "tap")
      host_.TapKey(k);
    else
      throw CommandError("key action must be down, up or tap");
    return json{{"ok", true}};
  }

  json click(const json& cmd) {
    const std::string path = stringField(cmd, "path");
    if (const std::string why = host_.NotClickable(path); !why.empty())
      throw CommandError("not clickable: \"" + path + "\" " + why);
    const auto centre = host_.ScreenCentre(path);
    // What the press lands on: the object itself, or whatever is drawn over it.
    const engine::GameObject* hit = engine_.ui().HitTest(*centre);
    json reply{{"ok", true}, {"x", centre->x}, {"y", centre->y}, {"hit", hit ? json(hit->path()) : json()}};
    host_.Click(path);
    reply["frame"] = engine_.time().frameCount;
    return reply;
  }

  json load(const json& cmd) {
    const std::int64_t scene = integerField(cmd, "scene", 0, std::numeric_limits<int>::max());
    if (!engine_.HasScene(static_cast<int>(scene)))
      throw CommandError("no scene with build index " + std::to_string(scene));
    if (engine_.activeSceneIndex() < 0) {
      host_.Start(static_cast<int>(scene));
    } else {
      if (observer_.loadAsked) observer_.loadAsked(static_cast<int>(scene));
      engine_.LoadScene(static_cast<int>(scene));
      host_.Step(1);  // the load happens at the end of a frame
    }
    return frameState(engine_);
  }

  json seed(const json& cmd) {
    const json& v = field(cmd, "seed");
    if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<std::int64_t>() >= 0))
      throw CommandError("\"seed\" must be a non-negative integer");
    const auto s = v.get<std::uint64_t>();
    if (observer_.seeded) observer_.seeded(s);
    engine_.random().Seed(s);
    engine_.tweens().Seed(s);
    return json{{"ok", true}};
  }

  json snapshot() {
    json j = Snapshot(engine_);
    j["ok"] = true;
    return j;
  }

  engine::Engine& engine_;
  HeadlessHost& host_;
  ControlLimits limits_;
  ControlObserver observer_;
  bool done_ = false;
  std::optional<std::string> rawId_;  // the last command's id, when kept as its text
};

bool blank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

// The next line without its newline, at most max bytes of it: the rest of a longer line is
// read past and dropped (tooLong), so no line can make the session hold more. False at the
// end of the input.
bool readLine(std::istream& in, std::string& line, std::size_t max, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return !line.empty() || tooLong;
    }
    if (c == '\n') return true;
    if (line.size() < max)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
}

}  // namespace

int RunControl(engine::Engine& engine, HeadlessHost& host, std::istream& in, std::ostream& out,
               const ControlLimits& limits, ControlObserver observer) {
  Session session(engine, host, limits, std::move(observer));
  std::string line;
  bool tooLong = false;
  while (!session.done() && readLine(in, line, limits.maxLineBytes, tooLong)) {
    if (!tooLong && blank(line)) continue;
    const std::string reply =
        tooLong ? json{{"ok", false}, {"error", "line longer than " + std::to_string(limits.maxLineBytes) + " bytes"}}.dump()
                : session.written(session.handle(line));
    out << reply << '\n' << std::flush;
    if (!out) return 1;
  }
  return 0;
}

}  // namespace platform::headless
