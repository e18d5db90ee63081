// The executable as a QA script drives it: the seed it reports, other screens and frame
// times, record and replay, the bot kept off the player's store, a display that does not
// answer, the bot under the control protocol.
#include "skystep_process.h"
#include "temp_dir.h"

#include <engine/recording.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

using nlohmann::json;
using skystep_test::ProcessResult;
using skystep_test::RunSkystep;
using skystep_test::SkystepProcess;
using skystep_test::TempDir;

namespace {

// Every run keeps its store in a directory of the test's, whatever it is asked.
std::map<std::string, std::string> Home(const TempDir& dir) { return {{"XDG_DATA_HOME", dir.path().string()}}; }

// The exit code and the single newline are soft checks, so a failing run reports its stderr and
// the test goes on. Parsing with exceptions off turns output that is not JSON into a discarded
// value, so the comparisons fail instead of an exception ending the test.
json Summary(const ProcessResult& r) {
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  return json::parse(r.out, nullptr, /*allow_exceptions=*/false);
}

// The summary without the fields that describe the machine or the player rather than the run.
json RunFields(json j) {
  // j is the function's own copy, so the caller's summary keeps both fields. The replay test
  // relies on this when it reads bot_plays after comparing the rest.
  j.erase("wall_seconds");
  j.erase("bot_plays");
  return j;
}

// Launches a separate process and returns its stdout as a snapshot of the store that can be
// compared as text. The exit code is not checked here, so a caller has to establish that the
// snapshot has content before trusting an equality.
std::string Settings(const TempDir& home) {
  return RunSkystep({"--print-settings"}, Home(home)).out;
}

}  // namespace

TEST(AutomationTest, EachLaunchDrawsItsSeedAndReportsIt) {
  TempDir home;
  // Group 1 ties the match to the start of the text or of a line, so a "seed" in the middle of a
  // message is not taken. Group 2 holds the digits.
  const std::regex seedLine("(^|\n)seed ([0-9]+)\n");
  std::vector<std::uint64_t> seeds;
  for (int i = 0; i < 2; ++i) {
    const ProcessResult r = RunSkystep({"--headless", "--frames", "10"}, Home(home));
    const json j = Summary(r);
    std::smatch m;
    // m keeps iterators into r.err, so r has to outlive it. The assertion stops the test before
    // m[2] is read from a failed match.
    ASSERT_TRUE(std::regex_search(r.err, m, seedLine)) << r.err;
    EXPECT_EQ(j["seed"].get<std::uint64_t>(), std::stoull(m[2])) << "the log line and the summary agree";
    seeds.push_back(j["seed"].get<std::uint64_t>());
  }
  EXPECT_NE(seeds[0], seeds[1]) << "two launches drew the same seed";

  // A seed given on the command line has to appear in the same two places as a drawn one: the
  // summary and the log.
  const ProcessResult given = RunSkystep({"--headless", "--frames", "10", "--seed", "42"}, Home(home));
  EXPECT_EQ(Summary(given)["seed"], 42);
  EXPECT_NE(given.err.find("seed 42\n"), std::string::npos) << given.err;
}

TEST(AutomationTest, HeadlessAndControlRunsTakeTheScreenAndTheFrameTime) {
  TempDir home;
  // 30 frames of 0.05 s on the splash, where the time scale is 1.
  const json j = Summary(RunSkystep({"--headless", "--frames", "30", "--dt", "0.05", "--seed", "1"}, Home(home)));
  EXPECT_NEAR(j["sim_seconds"].get<double>(), 1.5, 1e-4);
  const json secs = Summary(RunSkystep({"--headless", "--seconds", "2", "--dt", "0.05", "--seed", "1"}, Home(home)));
  // 2 s at 0.05 s a frame makes 40 frames. The count is compared exactly, so a conversion that
  // rounds down from 39.99 would show here.
  EXPECT_EQ(secs["frames"], 40) << "seconds convert at the frame time";

  // Each reply is received before the next command goes out, so a reply is matched with its own
  // command. Only the reply to quit is left to finish().
  SkystepProcess control({"--control", "--size", "720x1280", "--dt", "0.02", "--seed", "1", "--scene", "1"}, Home(home));
  control.send(R"({"cmd":"step","frames":10})");
  // 10 frames of 0.02 s give 0.2 s. The tolerance allows for the rounding of summed frame times.
  EXPECT_NEAR(json::parse(control.receive())["time"].get<double>(), 0.2, 1e-4);
  control.send(R"({"cmd":"click","path":"Canvas/StartScreen/PlayButton"})");
  const json click = json::parse(control.receive());
  EXPECT_EQ(click["hit"], "Canvas/StartScreen/PlayButton");
  EXPECT_EQ(click["x"], 360.0) << "the centre of a 720 pixel screen";
  control.send(R"({"cmd":"quit"})");
  EXPECT_EQ(control.finish().exitCode, 0);

  // The bot plays whole runs at another width and frame rate: steering scales with the
  // screen's width, and timed waits with the frame time.
  const json bot = Summary(RunSkystep(
      {"--headless", "--autoplay", "--seconds", "240", "--size", "720x1280", "--dt", "0.025", "--seed", "2"}, Home(home)));
  // 240 s at 0.025 s a frame is 9600 frames, within which at least one run has to end for the mean
  // score below to mean anything.
  EXPECT_GT(bot["finished_runs"].get<int>(), 0) << bot;
  EXPECT_GT(bot["mean_finished_score"].get<double>(), 20.0) << bot;
}

TEST(AutomationTest, ARecordedBotRunReplaysHeadlessToTheSameSummaryAndStateHash) {
  TempDir home;
  const std::string file = home / "bot.rec";
  // The replay further down is given only the file and --headless. Whatever the ad, size, seed and
  // bot options contribute to the run therefore has to come out of the recording.
  const ProcessResult recorded = RunSkystep({"--headless", "--autoplay", "--seconds", "300", "--record", file,
                                             "--ad-failure-rate", "0.3", "--ad-load-delay", "0.4", "--size", "900x1600",
                                             "--seed", "11", "--bot-mistakes", "0.2"},
                                            Home(home));
  const json a = Summary(recorded);
  // Without a finished run and a shown ad, two nearly idle runs could agree and prove little, so
  // both are required before the comparison.
  ASSERT_GT(a["finished_runs"].get<int>(), 0) << a;
  ASSERT_GT(a["ads_shown"].get<int>(), 0) << a;

  const ProcessResult replayed = RunSkystep({"--replay", file, "--headless"}, Home(home));
  const json b = Summary(replayed);
  // The hash is also among the fields compared next. Checked alone, it tells a differing end state
  // from a difference in the summary's other fields.
  EXPECT_EQ(b["state_hash"], a["state_hash"]);
  EXPECT_EQ(RunFields(b), RunFields(a));
  EXPECT_EQ(b["bot_plays"], 0) << "a playback needs no bot";
}

TEST(AutomationTest, ARecordedControlSessionReplaysWithItsSeedAndLoadCommands) {
  TempDir home;
  const std::string file = home / "session.rec";
  SkystepProcess control({"--control", "--record", file}, Home(home));
  // Besides clicks and pointer moves, the session loads a scene and reseeds part way. Both change
  // what follows without being player input, so the replay can match only if they are recorded in
  // order with the frames around them.
  for (const char* line : {R"({"cmd":"step","frames":5})", R"({"cmd":"load","scene":1})", R"({"cmd":"seed","seed":9})",
                           R"({"cmd":"step","frames":20})", R"({"cmd":"click","path":"Canvas/StartScreen/PlayButton"})",
                           R"({"cmd":"pointer","action":"down","x":540,"y":1500})",
                           R"({"cmd":"pointer","action":"move","x":700,"y":1500})", R"({"cmd":"step","frames":400})",
                           R"({"cmd":"quit"})"}) {
    control.send(line);
    // Stops at the first refused command, since the rest of the session would no longer be the one
    // intended.
    ASSERT_EQ(json::parse(control.receive())["ok"], true) << line;
  }
  ASSERT_EQ(control.finish().exitCode, 0);

  std::string error;
  const auto recording = engine::ReadRecording(file, error);
  ASSERT_TRUE(recording) << error;
  // The control process has ended by now, so the file is expected to be closed off properly, not
  // merely readable.
  ASSERT_TRUE(recording->complete);
  const ProcessResult replayed = RunSkystep({"--replay", file, "--headless"}, Home(home));
  const json j = Summary(replayed);
  EXPECT_EQ(j["frames"], recording->frames.size());
  // The last recorded hash belongs to the end of the session. HashText puts it in the textual form
  // that the summary uses.
  EXPECT_EQ(j["state_hash"], engine::HashText(recording->hashes.rbegin()->second));
}

TEST(AutomationTest, AReplayOfAnotherBuildOrADamagedOneIsAnErrorNotAnotherRun) {
  TempDir home;
  const std::string file = home / "bot.rec";
  // The returned summary is dropped; the call is made for its checks that the recording run
  // succeeded. The run has to be long enough to leave a hash for frame 600, which a case below
  // edits.
  Summary(RunSkystep({"--headless", "--autoplay", "--seconds", "30", "--record", file}, Home(home)));
  std::stringstream text;
  // Streaming the buffer copies the whole file, line breaks included, so the cases can cut and
  // patch exact text.
  text << std::ifstream(file).rdbuf();
  const std::string good = text.str();

  struct Case {
    const char* what;
    std::string contents;
    int exitCode;
    const char* message;
  };
  std::string otherRules = good;  // the same input on a build whose rules differ: its hashes do not match
  // "\nh 600 " is 7 characters long, so the replacement starts at the hash itself and overwrites
  // its first 4 characters. The length and the rest of the file stay as they were, which leaves a
  // well-formed recording that disagrees only at frame 600.
  otherRules.replace(otherRules.find("\nh 600 ") + 7, 4, "0000");
  // Exit code 2 stands for a file refused before it is played, 3 for one that plays and then
  // departs from its hashes. The first case swaps only the header line; the second keeps
  // everything up to the frames marker and then puts letters where a pointer line has its numbers.
  const Case cases[] = {
      {"an older format", "skystep-replay 0\n" + good.substr(good.find('\n') + 1), 2, "from another build"},
      {"damaged", good.substr(0, good.find("\nframes\n")) + "\nframes\np x y\n", 2, "damaged recording"},
      {"not a recording", "hello\n", 2, "is not a skystep recording"},
      {"another build's run", otherRules, 3, "left the recorded run by frame 600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = home / "bad.rec";
    // The temporary stream is closed at the end of this statement, so the contents are on disk
    // before the child process opens the file. Truncation matters because the cases share one
    // name.
    std::ofstream(bad, std::ios::trunc) << c.contents;
    const ProcessResult r = RunSkystep({"--replay", bad, "--headless"}, Home(home));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no summary of a run that is not the recorded one";
  }
}

// A recording is input like the command line: every header value held to the command line's
// range and every frame value to what the engine can have been given, each refused in one
// line naming the file and the line, exit 2; and only a regular file (or standard input) is
// read, as a stream, without waiting on a FIFO or reading a device without end.
TEST(AutomationTest, AReplayOutOfRangeOrNoRegularFileIsRefusedNamingTheFileAndLine) {
  TempDir home;
  const std::string head = "skystep-replay 1\nseed 3\nscreen 1080 1920\ndt 0.0166666675\nscene 0\n";
  const std::string tail = "frames\n\np 10 20 d\nu\n";  // no end line: a run cut short, which plays
  const struct {
    const char* what;
    std::string from, to;  // an edit of the good file
    const char* where;     // the line named
  } cases[] = {
      {"a huge screen", "screen 1080 1920", "screen 2147483647 2147483647", ":3: "},
      {"no screen", "screen 1080 1920", "screen 0 1920", ":3: "},
      {"dt inf", "dt 0.0166666675", "dt inf", ":4: "},
      {"dt nan", "dt 0.0166666675", "dt nan", ":4: "},
      {"dt 1e30", "dt 0.0166666675", "dt 1e30", ":4: "},
      {"scene -1", "scene 0", "scene -1", ":5: "},
      {"ad failure rate 2", "scene 0\n", "scene 0\noption ad-failure-rate 2\n", ":6: "},
      {"ad failure rate -1", "scene 0\n", "scene 0\noption ad-failure-rate -1\n", ":6: "},
      {"ad failure rate nan", "scene 0\n", "scene 0\noption ad-failure-rate nan\n", ":6: "},
      {"ad delay inf", "scene 0\n", "scene 0\noption ad-load-delay inf\n", ":6: "},
      {"ad delay nan", "scene 0\n", "scene 0\noption ad-auto-close nan\n", ":6: "},
      {"ad delay -1", "scene 0\n", "scene 0\noption ad-load-delay -1\n", ":6: "},
      {"t nan", "p 10 20 d", "t nan", ":8: "},
      {"t -1", "p 10 20 d", "t -1", ":8: "},
      {"t inf", "p 10 20 d", "t inf", ":8: "},
      {"pointer nan", "p 10 20 d", "p nan 20", ":8: "},
      {"pointer inf", "p 10 20 d", "p 10 inf", ":8: "},
      {"a frame screen past the largest", "\nu\n", "\ns 99999 20\n", ":9: "},
      {"a line of a mebibyte", "\nu\n", "\n" + std::string(1 << 20, 'd') + "\n", ":9: "},
  };
  const std::string bad = home / "bad.rec";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = head + tail;
    text.replace(text.find(c.from), c.from.size(), c.to);
    std::ofstream(bad, std::ios::trunc) << text;
    const ProcessResult r = RunSkystep({"--replay", bad, "--headless"}, Home(home));
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(bad + c.where), std::string::npos) << r.err;
    std::istringstream lines(r.err);
    int naming = 0;
    for (std::string l; std::getline(lines, l);) naming += l.find(bad) != std::string::npos;
    EXPECT_EQ(naming, 1) << "one line: " << r.err;
    EXPECT_EQ(r.out, "");
  }

  const std::string odd = home / "odd.rec";
  const struct {
    const char* what;
    std::function<void()> make;
    const char* message;
  } files[] = {
      {"a FIFO nobody writes", [&] { ASSERT_EQ(mkfifo(odd.c_str(), 0644), 0); }, "a pipe, not a file"},
      {"a folder", [&] { std::filesystem::create_directory(odd); }, "a directory, not a file"},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", odd); }, "a device, not a file"},
      {"larger than any recording",
       [&] {
         std::ofstream(odd).close();
         std::filesystem::resize_file(odd, (std::uintmax_t{1} << 30) + 1);  // sparse
       },
       "over the 1024 MiB"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    std::filesystem::remove_all(odd);
    f.make();
    const ProcessResult r = RunSkystep({"--replay", odd, "--headless"}, Home(home));
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(odd), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
  }

  // Standard input, when asked for with "-": played as the file would be.
  std::ofstream(bad, std::ios::trunc) << head + tail;
  const ProcessResult fromFile = RunSkystep({"--replay", bad, "--headless"}, Home(home));
  SkystepProcess piped({"--replay", "-", "--headless"}, Home(home));
  piped.send(head + tail.substr(0, tail.size() - 1));
  const ProcessResult fromStdin = piped.finish();
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  EXPECT_EQ(fromStdin.exitCode, 0) << fromStdin.err;
  EXPECT_EQ(Summary(fromStdin)["state_hash"], Summary(fromFile)["state_hash"]);
}

TEST(AutomationTest, TheBotPlaysOnACopyOfTheStoreUnlessADataDirectoryIsNamed) {
  TempDir home;
  // This is the directory the program uses by default under the test's XDG_DATA_HOME, as the later
  // --print-settings call finds the bot's progress there. Naming it makes the bot write to the
  // player's own store.
  const std::string store = (home.path() / "skystep").string();
  // The player's progress, made by a bot told to keep it.
  const json kept = Summary(RunSkystep({"--headless", "--autoplay", "--seconds", "200", "--seed", "4", "--data-dir", store}, Home(home)));
  ASSERT_GT(kept["stored_best_score"].get<int>(), 0);
  const std::string before = Settings(home);
  // Guards the later equality: two snapshots without any progress would also be equal.
  ASSERT_NE(before.find("HighScore"), std::string::npos) << before;

  // A bot left to itself reads that progress but leaves it as it was.
  const ProcessResult visiting = RunSkystep({"--headless", "--autoplay", "--seconds", "200", "--seed", "5"}, Home(home));
  const json v = Summary(visiting);
  // The comparison allows more than the kept best because the visiting run may beat it in its own
  // copy.
  EXPECT_GE(v["stored_best_score"].get<int>(), kept["stored_best_score"].get<int>()) << "it read the player's best";
  EXPECT_GT(v["finished_runs"].get<int>(), 0);
  EXPECT_EQ(Settings(home), before);
  EXPECT_NE(visiting.err.find("nothing is saved"), std::string::npos) << visiting.err;
}

#ifdef SKYSTEP_HAS_SDL  // a build without the window never asks a display
TEST(AutomationTest, ADisplayThatDoesNotAnswerFallsBackToTheHeadlessBot) {
  // An "X server" that takes connections and never says a word.
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int display = -1;
  // X display n listens on TCP port 6000 + n, so display 40 is port 6040. The same socket tries
  // each port until a bind succeeds, and the high numbers keep away from displays likely to be in
  // use.
  for (int n = 40; n < 100 && display < 0; ++n) {
    addr.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
    if (bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) display = n;
  }
  ASSERT_GE(display, 0) << "no free port for a display";
  // The kernel completes connections into the backlog without accept() being called. The client
  // therefore connects and then waits for a reply, which is a different case from a refused
  // connection.
  ASSERT_EQ(listen(server, 8), 0);
  TempDir home;
  auto env = Home(home);
  env["DISPLAY"] = "127.0.0.1:" + std::to_string(display);
  env["WAYLAND_DISPLAY"] = "";
  const ProcessResult r = RunSkystep({"--frames", "30"}, env);
  // The socket stays open until the run has ended; closing it sooner would turn silence into a
  // dropped connection.
  close(server);
  const json j = Summary(r);
  EXPECT_EQ(j["frames"], 30);
  EXPECT_NE(r.err.find("the display \"127.0.0.1:" + std::to_string(display) + "\" does not answer; running headless"),
            std::string::npos)
      << r.err;
}
#endif

TEST(AutomationTest, UnderTheControlProtocolTheBotPlaysTheFramesThatStepRuns) {
  TempDir home;
  const ProcessResult help = RunSkystep({"--help"}, Home(home));
  EXPECT_NE(help.out.find("under --control"), std::string::npos) << "the help says what --control --autoplay does";

  SkystepProcess control({"--control", "--autoplay", "--seed", "3"}, Home(home));
  // The bot acts only within these 1200 frames, so a single step command has to be enough for it
  // to press play and score.
  control.send(R"({"cmd":"step","frames":1200})");
  ASSERT_EQ(json::parse(control.receive())["ok"], true);
  control.send(R"({"cmd":"snapshot"})");
  const json s = json::parse(control.receive());
  EXPECT_EQ(s["scene"], 1);
  EXPECT_GE(s["statics"]["CounterForShowngAds"].get<int>(), 1) << "the bot pressed play";
  bool scored = false;
  // The label is the object's second component, hence index 1. If the path is absent, scored stays
  // false and the test fails rather than passing unnoticed.
  for (const json& o : s["objects"])
    if (o["path"] == "Canvas/GamePlay/Score") scored = o["components"][1]["text"] != "0";
  EXPECT_TRUE(scored) << "the bot's run scored";
  control.send(R"({"cmd":"quit"})");
  EXPECT_EQ(control.finish().exitCode, 0);
}
