// The --control automation protocol: in process over string streams, and through a real
// pipe to the skystep binary.
#include "headless_fixture.h"

#include "engine/render.h"
#include "headless/control.h"
#include "core/scene_index.h"
#include "scenes/splash_scene.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

using namespace engine;
using nlohmann::json;
using skystep_test::HeadlessTest;
using skystep_test::MakeButton;
using skystep_test::MakeCanvas;
using skystep_test::MakePanel;

namespace {

// Checks the line-per-command JSON protocol by two routes: RunControl called in process over
// string streams, and the skystep binary driven through a pair of pipes. In process, the fixture
// starts a small scene of probes, session() feeds the command lines in and parses the reply lines,
// and the tests compare those replies with the state of the engine they share. That state outlasts
// a session, so one test can run several sessions and look at components between them. Through the
// pipes, each line's reply is read before the next line is sent, and a run ends with quit followed
// by a wait for the exit code.
class InputProbe : public Component {
 public:
  const char* typeName() const override { return "PlayerBall"; }
  int jumps = 0;
  bool pointerHeld = false;
  Vec2 pointer{0, 0};
  void onUpdate() override {
    // ButtonDown is true in the frame of the press, not while the key stays down, so a key held
    // over five frames adds one.
    if (engine().input().ButtonDown("Jump")) ++jumps;
    pointerHeld = engine().input().PointerHeld();
    pointer = engine().input().PointerPosition();
  }
};

// Shows a random draw made while its scene is built.
class DrawLabel : public Label {
 public:
  // The draw happens during the build, so the text depends on the seed in force when the scene is
  // loaded. The wide range makes it unlikely that two seeds show the same number.
  void onCreate() override { setText(std::to_string(engine().random().Range(0, 1 << 30))); }
};

// The object names and their nesting form the paths the tests send and look up, such as
// "Canvas/Menu/Play" and "Ball/Shadow". Renaming or moving one breaks those tests.
void BuildMenu(Engine& e) {
  GameObject& canvas = MakeCanvas(e, "Canvas");
  GameObject& menu = e.CreateObject("Menu", &canvas);
  // The button reports through the settings and the log.
  MakeButton(e, menu, "Play", nullptr).GetComponent<Button>()->AddListener([&e] {
    // Counting in the settings lets a test tell one click from two, and the key is absent until
    // the first click.
    e.settings().SetInt("plays", e.settings().GetInt("plays") + 1);
    e.log().info("play clicked");
  });
  GameObject& score = e.CreateObject("Score", &canvas);
  // Added before the label, which puts the label at index 1 of the snapshot's component list,
  // where a test expects it.
  score.AddComponent<RectTransform>(Vec2(400, 100));
  score.AddComponent<Label>("Score 0");
  GameObject& draw = e.CreateObject("Draw", &canvas);
  // No RectTransform is added here, so the label is component 0 in the snapshot.
  draw.AddComponent<DrawLabel>();

  GameObject& ball = e.CreateObject("Ball");
  ball.setTag("Player");
  ball.transform().setLocalPosition(Vec3(1, 2, 3));
  // The text mesh goes on before the probe because the snapshot test compares the component list
  // in order.
  ball.AddComponent<TextMesh>("7");
  ball.AddComponent<InputProbe>();
  GameObject& shadow = e.CreateObject("Shadow", &ball);
  // Switched off to give the tests an object whose snapshot shows it inactive and which a click
  // must refuse.
  shadow.SetActive(false);
}

class ControlTest : public HeadlessTest {
 protected:
  // Both scenes are registered before the start, since Start(0) builds the menu. The tests begin
  // at frame 0, with no frame run yet.
  ControlTest() {
    engine.RegisterScene(0, SceneDefinition{"Menu", BuildMenu});
    engine.RegisterScene(1, SceneDefinition{"Empty", [](Engine& e) { e.CreateObject("Nothing"); }});
    host.Start(0);
  }

  // Runs a session over the lines; every reply parsed.
  std::vector<json> session(const std::vector<std::string>& lines, int* exitCode = nullptr) {
    // All input is written before RunControl starts, so the session ends at the end of the stream,
    // at a quit command or when the game quits, without waiting for anything.
    std::stringstream in, out;
    for (const auto& l : lines) in << l << '\n';
    const int rc = platform::headless::RunControl(engine, host, in, out);
    if (exitCode) *exitCode = rc;
    std::vector<json> replies;
    // json::parse throws on a reply that is not JSON, which fails the test at once.
    for (std::string line; std::getline(out, line);) replies.push_back(json::parse(line));
    return replies;
  }
  json one(const std::string& line) {
    auto r = session({line});
    // Any count of replies other than one gives a null JSON value instead of a reply.
    return r.size() == 1 ? r[0] : json();
  }
  // Looked up again on each call because a load replaces the scene's objects. It needs the menu
  // scene to be loaded, as the result of the lookup is dereferenced unchecked.
  InputProbe& ball() { return *engine.FindByPath("Ball")->GetComponent<InputProbe>(); }

  // The result points into the snapshot passed in, so that snapshot must outlive it. Null means no
  // object has exactly this path.
  static const json* find(const json& snapshot, const std::string& path) {
    for (const auto& o : snapshot["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }
};

}  // namespace

TEST_F(ControlTest, EachLineGetsOneReplyAndBadLinesDoNotEndTheSession) {
  struct Case {
    const char* line;
    bool ok;
    const char* errorHas;  // in the error text of a failed command
  };
  // Replies are matched to these rows by index, which works because each row gets exactly one
  // reply. The last row leaves out "frames" and so steps a single frame.
  const Case cases[] = {
      {R"({"cmd":"step","frames":3})", true, ""},
      {"this is not json", false, "not JSON"},
      {R"({"cmd":"step","frames":2)", false, "not JSON"},
      {R"([1,2,3])", false, "object"},
      {R"({"frames":3})", false, "cmd"},
      {R"({"cmd":"fly"})", false, "unknown command"},
      {R"({"cmd":"step","frames":"many"})", false, "frames"},
      {R"({"cmd":"step","frames":-1})", false, "frames"},
      {R"({"cmd":"pointer","action":"down"})", false, "x"},
      {R"({"cmd":"pointer","action":"wave","x":1,"y":2})", false, "action"},
      {R"({"cmd":"key","key":"F13","action":"tap"})", false, "F13"},
      {R"({"cmd":"key","key":"Space","action":"press"})", false, "action"},
      {R"({"cmd":"click","path":"Canvas/Nowhere"})", false, "not clickable"},
      {R"({"cmd":"click","path":"Ball/Shadow"})", false, "not clickable"},
      {R"({"cmd":"load","scene":9})", false, "no scene"},
      {R"({"cmd":"seed","seed":-4})", false, "seed"},
      {R"({"cmd":"step"})", true, ""},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  lines.push_back("");  // blank lines are skipped, not answered
  lines.push_back(R"({"cmd":"quit","id":"bye"})");
  lines.push_back(R"({"cmd":"step","frames":100})");  // after quit: never read

  int rc = -1;
  const auto replies = session(lines, &rc);
  EXPECT_EQ(rc, 0);
  // The 17 rows and the quit command make 18 replies. The blank line and the step after quit add
  // none.
  ASSERT_EQ(replies.size(), std::size(cases) + 1);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(replies[i]["ok"], cases[i].ok);
    if (!cases[i].ok) {
      EXPECT_NE(replies[i]["error"].get<std::string>().find(cases[i].errorHas), std::string::npos);
    }
  }
  // Comparing the whole object also rules out extra fields in the quit reply.
  EXPECT_EQ(replies.back(), (json{{"ok", true}, {"quit", true}, {"id", "bye"}}));
  EXPECT_EQ(engine.time().frameCount, 4u);  // 3 + 1, nothing after quit
}

// An id comes back as it was sent, a number past 64 bits included (it used to come back
// rounded to a double), and a later command's reply carries no earlier id.
TEST_F(ControlTest, AnIdComesBackExactlyAsGiven) {
  const struct {
    const char* id;
  } cases[] = {{"18446744073709551616"}, {"123456789012345678901234567890"}, {"-99999999999999999999"},
               {"1.5e3"}, {"0.1"}, {"7"}, {"\"text\""}, {"[1,{\"a\":2}]"}};
  std::vector<std::string> lines;
  for (const auto& c : cases) lines.push_back(std::string(R"({"cmd":"step","frames":0,"id":)") + c.id + "}");
  lines.push_back(R"({"cmd":"step","frames":0})");
  lines.push_back(R"({"cmd":"bogus","id":1e400})");  // past a double: not JSON this parser takes
  std::stringstream in, out;
  for (const auto& l : lines) in << l << '\n';
  platform::headless::RunControl(engine, host, in, out);
  std::vector<std::string> replies;
  for (std::string line; std::getline(out, line);) replies.push_back(line);
  ASSERT_EQ(replies.size(), lines.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].id);
    const json reply = json::parse(replies[i]);
    EXPECT_EQ(reply["ok"], true);
    EXPECT_NE(replies[i].find(std::string("\"id\":") + cases[i].id), std::string::npos) << replies[i];
  }
  EXPECT_FALSE(json::parse(replies[std::size(cases)]).contains("id")) << replies[std::size(cases)];
  EXPECT_EQ(json::parse(replies.back())["ok"], false);
}

// Lines that once aborted the process, overflowed its stack, ran for months or pressed a
// corner of the screen: each gets an error reply and the session goes on.
TEST_F(ControlTest, CommandsPastTheLimitsGetAnErrorAndTheSessionGoesOn) {
  // The outer object counts as one level, so nested(64) has 63 arrays inside it and is the deepest
  // line accepted. Stepping 0 frames keeps that accepted line out of the frame count below.
  const auto nested = [](int levels) {
    return R"({"cmd":"step","frames":0,"id":)" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
  };
  // The explicit length is needed because a plain "\0" literal would make an empty string.
  const std::string nul("\0", 1);
  struct Case {
    std::string line;
    bool ok;
    // A std::string, unlike the const char* of the table above, can carry a NUL inside the
    // expected text, and find() then compares past it.
    std::string errorHas;
  };
  // The rows sit on both sides of each limit. 1e400 does not fit a double and fails in the parser,
  // while 1e39 fits a double but not a float and is refused later. Brackets inside a string do not
  // count as nesting. 9223372036854775808 is one more than a signed 64-bit integer holds. The
  // padded line has over 2097152 bytes, twice the length allowed.
  const Case cases[] = {
      {R"({"cmd":"step","frames":1e400})", false, "not JSON"},
      {R"({"cmd":"pointer","action":"down","x":1e309,"y":1})", false, "not JSON"},
      {R"({"cmd":"pointer","action":"down","x":1e39,"y":1})", false, "float range"},
      {R"({"cmd":"pointer","action":"move","x":1,"y":-1e300})", false, "float range"},
      {nested(100000), false, "nested deeper than 64"},
      {nested(65), false, "nested deeper than 64"},
      {nested(64), true, ""},
      {R"({"cmd":"step","frames":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", false, "frames"},
      {R"({"cmd":"step","frames":9223372036854775808})", false, "from 0 to 1000000"},
      {R"({"cmd":"step","frames":18446744073709551615})", false, "from 0 to 1000000"},
      {R"({"cmd":"step","frames":1000000000000})", false, "from 0 to 1000000"},
      {R"({"cmd":"step","frames":1000001})", false, "from 0 to 1000000"},
      {R"({"cmd":"step","frames":-1})", false, "from 0 to 1000000"},
      {R"({"cmd":"load","scene":9223372036854775808})", false, "scene"},
      {R"({"cmd":"click","path":"Ball"})", false, "not a UI element"},
      {R"({"cmd":"click","path":"Can\u0000vas"})", false, "\"Can" + nul + "vas\" is missing"},
      {R"({"cmd":"fly\u0000away"})", false, "\"fly" + nul + "away\""},
      {R"({"cmd":"step","frames":1,"pad":")" + std::string(2 << 20, 'x') + "\"}", false, "longer than 1048576 bytes"},
      {R"({"cmd":"step","frames":2})", true, ""},
  };
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  const auto replies = session(lines);
  ASSERT_EQ(replies.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Cut to 80 characters because some of these lines run to hundreds of thousands of bytes or
    // more.
    SCOPED_TRACE(cases[i].line.substr(0, 80));
    EXPECT_EQ(replies[i]["ok"], cases[i].ok) << replies[i].dump();
    if (!cases[i].ok) {
      EXPECT_NE(replies[i]["error"].get<std::string>().find(cases[i].errorHas), std::string::npos);
    }
  }
  // Row 6 is nested(64), so this index must follow any change in the order of the table. The id
  // comes back with all 63 arrays intact.
  EXPECT_EQ(replies[6]["id"].dump(), std::string(63, '[') + std::string(63, ']'));
  EXPECT_EQ(engine.time().frameCount, 2u);  // only the last step ran; no click pressed anything
}

// A seeded, bounded fuzz run: a few thousand commands, made well-formed and then mutated
// byte by byte, cut short, spliced and padded with hostile numbers. Every line gets exactly
// one reply, each reply is a JSON object with "ok", and the process is still here.
TEST_F(ControlTest, FuzzedCommandsEachGetOneReply) {
  // A fixed seed repeats the same sequence of draws on each run, so a failure can be reproduced.
  std::mt19937_64 rng(20240611);
  const auto pick = [&](const auto& list) { return list[rng() % std::size(list)]; };
  const char* const commands[] = {"step", "pointer", "key", "click", "load", "seed", "snapshot", "fly", ""};
  const char* const values[] = {"0", "1", "-1", "3", "1e400", "-1e400", "1e39", "9223372036854775808",
                                "18446744073709551616", "2.5", "\"x\"", "null", "true", "[]", "{}", "[[[[[[[[",
                                "\"Canvas/Menu/Play\"", "\"Ball\"", "\"Canvas\"", "\"\\u0000\"", "\"Space\"",
                                "\"down\"", "\"up\"", "\"move\"", "\"tap\"", "\"\\ud800\"", "1e-400"};
  const char* const fields[] = {"frames", "x", "y", "action", "key", "path", "scene", "seed", "id", "cmd"};
  // Only the outline is sure to be well-formed. Up to three fields are added, possibly repeating
  // "cmd", and values such as 1e400 or a run of open brackets already make the line unparsable
  // before any mutation.
  const auto wellFormed = [&] {
    std::string line = std::string(R"({"cmd":")") + pick(commands) + '"';
    for (int n = static_cast<int>(rng() % 4); n > 0; --n) line += std::string(",\"") + pick(fields) + "\":" + pick(values);
    return line + "}";
  };
  const auto mutate = [&](std::string line) {
    // Makes zero to three edits. The check for an empty line matters because a cut at position 0
    // leaves nothing, and the next draw would then take a remainder by zero.
    for (int n = static_cast<int>(rng() % 4); n > 0 && !line.empty(); --n) {
      const std::size_t at = rng() % line.size();
      switch (rng() % 5) {
        case 0: line[at] = static_cast<char>(rng() % 256); break;
        case 1: line.erase(at, rng() % 8); break;
        case 2: line.insert(at, pick(values)); break;
        case 3: line.resize(at); break;
        // Inserts up to 199 copies of one character that opens an array, an object or a string,
        // which drives up nesting or leaves a string unclosed.
        default: line.insert(at, std::string(rng() % 200, "[{\""[rng() % 3])); break;
      }
    }
    std::replace(line.begin(), line.end(), '\n', ' ');  // one command stays one line
    return line;
  };
  std::vector<std::string> lines;
  // Every third line stays unmutated, so commands that parse are mixed in with the damaged ones.
  for (int i = 0; i < 3000; ++i) lines.push_back(i % 3 == 0 ? wellFormed() : mutate(wellFormed()));

  std::stringstream in, out;
  for (const auto& l : lines) in << l << '\n';
  platform::headless::ControlLimits limits;
  limits.maxStepFrames = 3;  // bounded: the point is the parsing, not the frames
  EXPECT_EQ(platform::headless::RunControl(engine, host, in, out, limits), 0);
  std::size_t expected = 0;
  // Mutation can leave a line empty or with nothing but spaces, tabs and carriage returns. Such
  // lines get no reply and are left out of the expected count.
  for (const auto& l : lines) expected += l.find_first_not_of(" \t\r") != std::string::npos;
  std::size_t replies = 0;
  for (std::string line; std::getline(out, line); ++replies) {
    // With exceptions off, a bad reply becomes a discarded value that is not an object, so the
    // assertion below can print the offending line.
    const json r = json::parse(line, nullptr, /*allow_exceptions=*/false);
    ASSERT_TRUE(r.is_object() && r.contains("ok")) << line;
    if (r.contains("quit")) {  // a mutation may ask to quit: nothing follows
      ++replies;
      EXPECT_FALSE(std::getline(out, line));
      // Lines after the quit were not read, so the total at the end would not match and is not
      // compared.
      return;
    }
  }
  EXPECT_EQ(replies, expected);
}

TEST_F(ControlTest, StepRepliesWithTheFrameAndEchoesTheId) {
  const json r = one(R"({"cmd":"step","frames":30,"id":7})");
  EXPECT_EQ(r["ok"], true);
  EXPECT_EQ(r["id"], 7);
  EXPECT_EQ(r["frame"], 30);
  EXPECT_EQ(r["scene"], 0);
  // 30 frames of 1/60 s make 0.5 s. The tolerance allows for rounding as the frame times add up.
  EXPECT_NEAR(r["time"].get<double>(), 0.5, 1e-4);
}

TEST_F(ControlTest, SnapshotReportsObjectsComponentsLabelsAndSettings) {
  engine.settings().SetInt("best", 12);
  engine.settings().SetString("skin", "glass");
  engine.SetTimeScale(0.5f);
  const json s = one(R"({"cmd":"snapshot"})");
  ASSERT_EQ(s["ok"], true);
  EXPECT_EQ(s["scene"], 0);
  EXPECT_EQ(s["frame"], 0);
  EXPECT_EQ(s["timeScale"], 0.5);
  EXPECT_EQ(s["settings"], (json{{"best", 12}, {"skin", "glass"}}));

  const json* ball = find(s, "Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ((*ball)["tag"], "Player");
  EXPECT_EQ((*ball)["position"], json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ((*ball)["components"],
            (json::array({{{"type", "TextMesh"}, {"enabled", true}, {"text", "7"}},
                          {{"type", "PlayerBall"}, {"enabled", true}}})));

  const json* shadow = find(s, "Ball/Shadow");
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ((*shadow)["name"], "Shadow");
  EXPECT_EQ((*shadow)["activeSelf"], false);
  EXPECT_EQ((*shadow)["activeInHierarchy"], false);

  const json* score = find(s, "Canvas/Score");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ((*score)["components"][1], (json{{"type", "Label"}, {"enabled", true}, {"text", "Score 0"}}));
  ASSERT_NE(find(s, "Canvas/Menu/Play"), nullptr);
}

TEST_F(ControlTest, LogLinesAndSoundsAreReportedOnceEach) {
  const AudioClip* coin = engine.assets().AddClip(AudioClip{"coin", 44100, std::vector<float>(441)});
  auto& fx = engine.CreateObject("Fx").AddComponent<AudioSource>();
  fx.clip = coin;
  // Logged before the session begins, yet still due in its first snapshot.
  engine.log().info("before");
  fx.Play();
  const auto r = session({R"({"cmd":"click","path":"Canvas/Menu/Play"})", R"({"cmd":"snapshot"})",
                          R"({"cmd":"snapshot"})"});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1]["log"], (json::array({"before", "play clicked"})));
  ASSERT_EQ(r[1]["sounds"].size(), 1u);
  EXPECT_EQ(r[1]["sounds"][0]["clip"], "coin");
  EXPECT_EQ(r[1]["sounds"][0]["loop"], false);
  EXPECT_EQ(r[1]["settings"]["plays"], 1);
  // The first snapshot used up the pending log lines and sounds, so a second one with nothing new
  // in between reports empty arrays rather than repeating them.
  EXPECT_EQ(r[2]["log"], json::array());
  EXPECT_EQ(r[2]["sounds"], json::array());
}

TEST_F(ControlTest, ClickPressesThroughTheUiAndReportsWhatThePressLandsOn) {
  auto replies = session({R"({"cmd":"click","path":"Canvas/Menu/Play"})"});
  EXPECT_EQ(replies[0]["hit"], "Canvas/Menu/Play");
  // Starting from frame 0, the click itself runs two frames, so a script must not count on the
  // game standing still during a click.
  EXPECT_EQ(replies[0]["frame"], 2);
  EXPECT_EQ(engine.settings().GetInt("plays"), 1);

  // Added to the canvas after the menu, the panel covers the button. The path in the command
  // chooses where to press, while "hit" names what received it.
  MakePanel(engine, *engine.FindByPath("Canvas"), "Blocker", /*raycastTarget=*/true);
  replies = session({R"({"cmd":"click","path":"Canvas/Menu/Play"})"});
  EXPECT_EQ(replies[0]["ok"], true);  // the press was made ...
  EXPECT_EQ(replies[0]["hit"], "Canvas/Blocker");  // ... on the panel in front
  EXPECT_EQ(engine.settings().GetInt("plays"), 1);
}

TEST_F(ControlTest, KeyAndPointerCommandsHoldUntilChanged) {
  // The tap is spread over three stepped frames but counts as one jump. Commands change the input
  // state, and the probe sees it once a step runs.
  session({R"({"cmd":"key","key":"Space","action":"tap"})", R"({"cmd":"step","frames":3})",
           R"({"cmd":"pointer","action":"down","x":100,"y":200.5})", R"({"cmd":"step"})"});
  EXPECT_EQ(ball().jumps, 1);
  EXPECT_TRUE(ball().pointerHeld);
  EXPECT_EQ(ball().pointer, Vec2(100, 200.5f));

  // No new "down" is sent in this session, so the pointer is still held only because the input
  // state outlives the previous one.
  session({R"({"cmd":"pointer","action":"move","x":300,"y":400})", R"({"cmd":"step"})"});
  EXPECT_TRUE(ball().pointerHeld);
  EXPECT_EQ(ball().pointer, Vec2(300, 400));
  session({R"({"cmd":"pointer","action":"up"})", R"({"cmd":"key","key":"Space","action":"down"})",
           R"({"cmd":"step","frames":5})"});
  EXPECT_FALSE(ball().pointerHeld);
  EXPECT_EQ(ball().jumps, 2);  // held down: one press
  // The key was never released, so it is still held after the session has ended.
  EXPECT_TRUE(engine.input().KeyHeld(Key::Space));
}

TEST_F(ControlTest, LoadSwitchesSceneWithinItsReplyAndSeedMakesBuildsRepeat) {
  const json loaded = one(R"({"cmd":"load","scene":1})");
  // The reply already names the new scene and its objects can be found, with no step sent in
  // between.
  EXPECT_EQ(loaded["ok"], true);
  EXPECT_EQ(loaded["scene"], 1);
  EXPECT_EQ(engine.FindByPath("Ball"), nullptr);
  ASSERT_NE(engine.FindByPath("Nothing"), nullptr);

  // Seeds first and then reloads scene 0, because the label draws while the scene is built.
  // Seeding after the load would leave the text unchanged.
  auto drawAfter = [&](const std::string& seedLine) {
    const auto r = session({seedLine, R"({"cmd":"load","scene":0})", R"({"cmd":"snapshot"})"});
    return (*find(r.at(2), "Canvas/Draw"))["components"][0]["text"].get<std::string>();
  };
  const std::string a = drawAfter(R"({"cmd":"seed","seed":5})");
  EXPECT_EQ(a, drawAfter(R"({"cmd":"seed","seed":5})"));
  EXPECT_NE(a, drawAfter(R"({"cmd":"seed","seed":6})"));
}

TEST_F(ControlTest, TheSessionEndsWhenTheGameQuits) {
  // Quits from inside the button's click, so the reply to that click must carry the quit flag and
  // the snapshot after it goes unanswered.
  engine.FindByPath("Canvas/Menu/Play")->GetComponent<Button>()->AddListener([this] { engine.Quit(); });
  const auto r = session({R"({"cmd":"click","path":"Canvas/Menu/Play"})", R"({"cmd":"snapshot"})"});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0]["ok"], true);
  EXPECT_EQ(r[0]["quit"], true);
}

// ---------------------------------------------------------------- through a pipe

namespace {

// The skystep binary started with --control, its standard input and output on pipes, its
// stored settings in a directory of its own.
class ControlProcess {
 public:
  // Each early return leaves pid_ at -1, which started() reports as a failure. In each pipe pair,
  // element 0 is the read end and element 1 the write end.
  ControlProcess() {
    // A writable array, because mkdtemp replaces the X characters in place with the name it made.
    char dataHome[] = "/tmp/skystep-control-XXXXXX";
    if (!mkdtemp(dataHome)) return;
    dataHome_ = dataHome;
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("XDG_DATA_HOME", dataHome, 1);
      dup2(toChild[0], STDIN_FILENO);
      dup2(fromChild[1], STDOUT_FILENO);
      // The duplicates on standard input and output are enough. If the child kept its copy of
      // toChild[1], it would not see end of input when the parent closes its side.
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
      execl(SKYSTEP_BINARY, SKYSTEP_BINARY, "--control", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves out the exit handlers and buffered output copied
      // from the test process, and 127 then shows up in wait().
      _exit(127);
    }
    close(toChild[0]);
    // While the parent held this write end open, reading from the child would not report end of
    // output after the child exits.
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
  }
  ~ControlProcess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // A child already collected by wait() must not be signalled, as its process id may belong to
    // another process by then. The stored settings are removed last, once the child is gone.
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!dataHome_.empty()) std::filesystem::remove_all(dataHome_);
  }
  bool started() const { return pid_ > 0; }

  void send(const std::string& line) {
    // The newline ends the command. A line larger than the pipe's buffer blocks in write until the
    // child reads, so the child has to be consuming its input.
    const std::string l = line + "\n";
    ASSERT_EQ(write(in_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
  }
  // The next reply line; empty on end of output or when none comes within the timeout (a
  // guard against a hung child, not a measurement).
  std::string receive() {
    // One read may bring part of a line or several lines. What follows the first newline stays in
    // buffer_ for the next call.
    for (;;) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        std::string line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return line;
      }
      pollfd p{out_, POLLIN, 0};
      // The 60 seconds cover each wait for more bytes, not the whole line. Zero means a timeout
      // and a negative value an error.
      if (poll(&p, 1, 60000) <= 0) return {};
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return {};
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // Blocks without a time limit, so the child must have been told to quit first. Setting reaped_
  // keeps the destructor from killing or waiting for it again.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    // A child ended by a signal gives -1, which sets a crash apart from an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool reaped_ = false;
  std::string buffer_;
  std::string dataHome_;
};

bool BinaryListsControl() {
  // Standard error is merged in, so the option is found whichever stream the help is printed on.
  FILE* help = popen(SKYSTEP_BINARY " --help 2>&1", "r");
  if (!help) return false;
  std::string text;
  char chunk[4096];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, help)) text.append(chunk, n);
  pclose(help);
  return text.find("--control") != std::string::npos;
}

}  // namespace

TEST(ControlPipeTest, TheBinaryAnswersEachLineOnItsStandardOutput) {
  // The binary is built with the tests: an option missing from its help is a fault, not a
  // reason to skip.
  ASSERT_TRUE(BinaryListsControl()) << SKYSTEP_BINARY << " --help does not list --control";
  ControlProcess child;
  ASSERT_TRUE(child.started());

  child.send(R"({"cmd":"step","frames":5})");
  const json stepped = json::parse(child.receive());
  EXPECT_EQ(stepped["ok"], true);
  // Compares with at least 5 here, and the snapshot below must then show the same frame, since
  // taking it advances nothing.
  EXPECT_GE(stepped["frame"].get<int>(), 5);

  child.send(R"({"cmd":"snapshot"})");
  const json snap = json::parse(child.receive());
  EXPECT_EQ(snap["ok"], true);
  EXPECT_EQ(snap["frame"], stepped["frame"]);
  EXPECT_EQ(snap["scene"], game::scenes::kSplashScene) << "the binary starts at the launch scene";
  EXPECT_EQ(snap["scene"], stepped["scene"]);
  // The splash camera, five frames into its pull back from the art.
  const auto objects = snap["objects"];
  const auto camera = std::find_if(objects.begin(), objects.end(),
                                   [](const json& o) { return o["path"] == game::scenes::splash_paths::Camera; });
  ASSERT_NE(camera, objects.end()) << "no splash camera in the snapshot";
  EXPECT_LT((*camera)["position"][2].get<double>(), 0.0);

  child.send("{not json");
  const json bad = json::parse(child.receive());
  EXPECT_EQ(bad["ok"], false);
  // rfind with position 0 looks only at the start of the text, so a result of 0 means the error
  // begins with "not JSON".
  EXPECT_EQ(bad["error"].get<std::string>().rfind("not JSON", 0), 0u) << bad["error"];

  child.send(R"({"cmd":"quit"})");
  EXPECT_EQ(json::parse(child.receive())["ok"], true);
  // Empty here stands for end of output, or for a child that stays silent until the timeout. The
  // exit code below confirms that it ended normally.
  EXPECT_EQ(child.receive(), "");  // nothing after the quit reply
  EXPECT_EQ(child.wait(), 0);
}

TEST(ControlPipeTest, TheBinaryLivesThroughHostileLines) {
  ControlProcess child;
  ASSERT_TRUE(child.started());
  // The first and last lines are wrapped in std::string so that all three elements have one type,
  // which the braced list needs. The nested line is about 200000 bytes, well under the length
  // limit, so its depth is what gets it refused.
  for (const std::string& line : {std::string(R"({"cmd":"step","frames":1e400})"),
                                  R"({"cmd":"step","id":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
                                  std::string(R"({"cmd":"step","frames":9223372036854775808})")}) {
    child.send(line);
    const json r = json::parse(child.receive());
    EXPECT_EQ(r["ok"], false);
  }
  child.send(R"({"cmd":"step","frames":2})");
  // Exactly 2 shows that the three refused lines ran no frames.
  EXPECT_EQ(json::parse(child.receive())["frame"], 2);
  child.send(R"({"cmd":"quit"})");
  EXPECT_EQ(json::parse(child.receive())["ok"], true);
  EXPECT_EQ(child.wait(), 0);
}
