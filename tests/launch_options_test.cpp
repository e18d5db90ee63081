// The command line: every value out of range is refused with one line naming the option,
// a non-zero exit and no run; values in range arrive in the launch options as given.
#include "launch.h"
#include "launch_options.h"
#include "gl_required.h"
#if SKYSTEP_HAS_SDL
#include "sdl/offscreen_context.h"
#endif

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the launch options at two levels. Most tests stay in the process: Parse hands arguments
// and defaults to ParseLaunchOptions, and the test reads the returned ParseResult, whose options
// are empty when the run is not to start. TestDefaults supplies fixed defaults and a lookup over a
// map in place of the process environment, so the results do not depend on the shell that runs the
// tests. The later tests start the built binary through popen, read its output to the end and
// judge its exit status and the JSON it prints.
app::LaunchDefaults TestDefaults(std::map<std::string, std::string> env = {}) {
  app::LaunchDefaults d;
  d.scenes = {0, 1, 2};
  d.scene = 0;
  d.storeLink = "link";
  d.adAppId = "app";
  d.adUnitId = "unit";
  // The callable owns the map, and the pointers it returns point into that map, so they last only
  // as long as the callable does. A name that is not in the map gives nullptr, as the C getenv
  // does.
  d.getenv = [env = std::move(env)](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
  return d;
}

// The pointers in argv borrow from args, which outlives the call. No null pointer is added after
// the last argument, so the count passed is the only end mark.
app::ParseResult Parse(const std::vector<std::string>& args, const app::LaunchDefaults& d = TestDefaults()) {
  // The program name takes slot 0, so the first real argument stands at index 1 as it would in
  // main.
  std::vector<const char*> argv{"skystep"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return app::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), d);
}

// One command line that must be refused. Where it holds several options, flag is the one at fault,
// not simply the first.
struct Refused {
  std::vector<std::string> args;
  const char* flag;  // named in the error line
};

TEST(LaunchOptionsTest, ValuesOutOfRangeAreRefusedWithTheOptionNamed) {
  // Many rows sit just past a limit. For --seconds, 35791394 * 60 = 2147483640 still fits below
  // 2147483647, while 35791395 * 60 = 2147483700 does not. 1e300 is a finite double and has to
  // fail on range, whereas 1e400 is beyond what a double can hold.
  const std::vector<Refused> cases = {
      {{"--frames", "-1"}, app::flags::Frames},
      {{"--frames", "0"}, app::flags::Frames},
      {{"--frames", "2147483648"}, app::flags::Frames},            // past 2^31 - 1
      {{"--frames", "9223372036854775808"}, app::flags::Frames},   // 2^63
      {{"--frames", "18446744073709551615"}, app::flags::Frames},  // 2^64 - 1
      {{"--frames", "0x10"}, app::flags::Frames},
      {{"--frames", "12abc"}, app::flags::Frames},
      {{"--frames", ""}, app::flags::Frames},
      {{"--seconds", "-5"}, app::flags::Seconds},
      {{"--seconds", "0"}, app::flags::Seconds},
      {{"--seconds", "nan"}, app::flags::Seconds},
      {{"--seconds", "inf"}, app::flags::Seconds},
      {{"--seconds", "1e300"}, app::flags::Seconds},
      {{"--seconds", "1e400"}, app::flags::Seconds},
      {{"--seconds", "35791395"}, app::flags::Seconds},  // a frame past 2^31 - 1 at 60 a second
      {{"--seed", "-5"}, app::flags::Seed},
      {{"--seed", "18446744073709551616"}, app::flags::Seed},  // 2^64
      {{"--seed", "1.5"}, app::flags::Seed},
      {{"--size", "0x0"}, app::flags::Size},
      {{"--size", "abc"}, app::flags::Size},
      {{"--size", "-5x10"}, app::flags::Size},
      {{"--size", "10x"}, app::flags::Size},
      {{"--size", "10x10x10"}, app::flags::Size},
      {{"--size", "16385x10"}, app::flags::Size},
      {{"--scene", "9"}, app::flags::Scene},
      {{"--scene", "-1"}, app::flags::Scene},
      {{"--scene", "main"}, app::flags::Scene},
      {{"--ad-failure-rate", "2"}, app::flags::AdFailureRate},
      {{"--ad-failure-rate", "-0.1"}, app::flags::AdFailureRate},
      {{"--ad-failure-rate", "nan"}, app::flags::AdFailureRate},
      {{"--ad-load-delay", "-1"}, app::flags::AdLoadDelay},
      {{"--ad-load-delay", "nan"}, app::flags::AdLoadDelay},
      {{"--ad-load-delay", "1e9"}, app::flags::AdLoadDelay},
      {{"--ad-auto-close", "-3"}, app::flags::AdAutoClose},
      {{"--ad-auto-close", "nan"}, app::flags::AdAutoClose},
      {{"--benchmark-startup", "gpu"}, app::flags::BenchmarkStartup},
      {{"--autoplay", "--level", "Common:0"}, app::flags::Level},
      {{"--autoplay", "--level", "Common:11"}, app::flags::Level},
      {{"--autoplay", "--level", "Endless:1"}, app::flags::Level},
      {{"--autoplay", "--level", "Common"}, app::flags::Level},
      {{"--level", "Common:1"}, app::flags::Level},  // the bot's options need the bot
      {{"--autoplay", "--bot-mistakes", "1.5"}, app::flags::BotMistakes},
      {{"--autoplay", "--bot-mistakes", "-0.1"}, app::flags::BotMistakes},
      {{"--autoplay", "--bot-mistakes", "nan"}, app::flags::BotMistakes},
      {{"--bot-mistakes", "0"}, app::flags::BotMistakes},
      {{"--dt", "0"}, app::flags::Dt},
      {{"--dt", "0.5"}, app::flags::Dt},  // past the engine's longest step
      {{"--dt", "nan"}, app::flags::Dt},
      {{"--dt", "1/60"}, app::flags::Dt},
      // A recording fixes the run's shape: asking for another is refused.
      {{"--replay", "run.rec", "--seed", "3"}, app::flags::Seed},
      {{"--replay", "run.rec", "--control"}, app::flags::Control},
      {{"--replay", "run.rec", "--autoplay"}, app::flags::Autoplay},
      {{"--replay", "run.rec", "--dt", "0.02"}, app::flags::Dt},
      {{"--replay", "run.rec", "--screenshot", "a.png"}, app::flags::Screenshot},
      {{"--no-such-option"}, "--no-such-option"},
  };
  for (const Refused& c : cases) {
    std::string shown;
    // The arguments are joined only for the failure messages, so that a failing row can be told
    // from its neighbours.
    for (const std::string& a : c.args) shown += a + " ";
    const app::ParseResult r = Parse(c.args);
    // The checks are EXPECTs, so one bad row does not hide the rows after it.
    EXPECT_FALSE(r.options) << shown << " was accepted";
    EXPECT_NE(r.exitCode, 0) << shown;
    EXPECT_NE(r.error.find(c.flag), std::string::npos) << shown << " gave: " << r.error;
    // Output is kept for text such as the help; a refusal speaks through error alone.
    EXPECT_TRUE(r.output.empty()) << shown;
  }
}

// The accepted side of the limits: 2147483647 frames and seed 2^64 - 1 are each one below a value
// refused in the table above, and a failure rate of 1 and a load delay of 0 are themselves
// allowed.
TEST(LaunchOptionsTest, ValuesInRangeArriveAsGiven) {
  const app::ParseResult r = Parse({"--headless", "--frames", "2147483647", "--seed", "18446744073709551615", "--size",
                                    "720x1280", "--scene", "2", "--ad-failure-rate", "1", "--ad-load-delay", "0",
                                    "--ad-auto-close", "3600"});
  // Asserted, not expected: the next line dereferences the optional, which is undefined when it is
  // empty.
  ASSERT_TRUE(r.options) << r.error;
  const app::LaunchOptions& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 2147483647);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  ASSERT_TRUE(o.size);
  EXPECT_EQ(o.size->width, 720);
  EXPECT_EQ(o.size->height, 1280);
  EXPECT_EQ(o.scene, 2);
  // Exact comparison works here because 1, 0 and 3600 have exact binary forms.
  EXPECT_EQ(o.adFailureRate, 1.0);
  EXPECT_EQ(o.adLoadDelay, 0.0);
  EXPECT_EQ(o.adAutoClose, 3600.0);
  EXPECT_TRUE(o.edgeBlend) << "on unless turned off";
  const app::ParseResult plainEdges = Parse({"--screenshot", "a.png", "--no-edge-blend"});
  ASSERT_TRUE(plainEdges.options) << plainEdges.error;
  EXPECT_FALSE(plainEdges.options->edgeBlend);

  for (const char* target : {"window", "offscreen", "headless"}) {
    const app::ParseResult b = Parse({"--benchmark-startup", target});
    ASSERT_TRUE(b.options) << b.error;
    EXPECT_EQ(b.options->benchmarkStartup, target);
  }
  // The option's value may be left out, and then it means "window".
  const app::ParseResult bare = Parse({"--benchmark-startup"});
  ASSERT_TRUE(bare.options) << bare.error;
  EXPECT_EQ(bare.options->benchmarkStartup, "window");

  // A fraction of a second is a valid length, and seed 0 is a value like any other.
  const app::ParseResult s = Parse({"--seconds", "0.5", "--seed", "0"});
  ASSERT_TRUE(s.options) << s.error;
  EXPECT_EQ(s.options->seconds, 0.5);
  EXPECT_EQ(s.options->seed, 0u);
  // Options that were not given stay empty instead of taking a number, so the code that uses them
  // can tell "not given" from a given value.
  EXPECT_FALSE(s.options->frames);
  EXPECT_FALSE(s.options->size);
  EXPECT_FALSE(s.options->adAutoClose) << "unset, the front end picks the auto-close";
  EXPECT_TRUE(s.options->levels.empty()) << "unset, the bot plays the endless mode";
  EXPECT_FALSE(s.options->botMistakes);

  const app::ParseResult shaped = Parse({"--control", "--dt", "0.05", "--size", "720x1280", "--record", "a.rec"});
  ASSERT_TRUE(shaped.options) << shaped.error;
  // Compared as a float on purpose: 0.05 has no exact binary form, so the double 0.05 would not
  // equal 0.05f.
  EXPECT_EQ(shaped.options->frameTime, 0.05f);
  EXPECT_EQ(shaped.options->record, "a.rec");
  EXPECT_FALSE(s.options->frameTime) << "unset, 1/60 s";

  // A mistake rate of 0 is accepted here because --autoplay is present; the same value without it
  // is refused in the table.
  const app::ParseResult bot = Parse({"--autoplay", "--level", "PerfectBounce:3", "--bot-mistakes", "0"});
  ASSERT_TRUE(bot.options) << bot.error;
  EXPECT_EQ(bot.options->levels, (std::vector<game::levels::LevelRef>{{"PerfectBounce", 3}}));
  EXPECT_EQ(bot.options->botMistakes, 0.0);
  // The word "all" stands for the whole list and has to give the same levels in the same order as
  // AllLevels.
  const app::ParseResult all = Parse({"--autoplay", "--level", "all"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(all.options->levels, game::levels::AllLevels());
}

// Three sources in rising order of strength: the defaults, the environment, the command line.
TEST(LaunchOptionsTest, LeftOutOptionsTakeTheDefaultsAndThenTheEnvironment) {
  const app::ParseResult plain = Parse({});
  ASSERT_TRUE(plain.options);
  EXPECT_EQ(plain.options->scene, 0);
  EXPECT_EQ(plain.options->storeLink, "link");
  EXPECT_EQ(plain.options->adUnitId, "unit");

  // The ad unit is left out of the map, so its lookup gives nullptr and the default "unit" has to
  // survive, while the store link and the app id each have an environment value to override their
  // default.
  const auto env = TestDefaults({{app::environment::StoreLink, "env-link"}, {app::environment::AdAppId, "env-app"}});
  const app::ParseResult fromEnv = Parse({"--ad-app-id", "cli-app"}, env);
  ASSERT_TRUE(fromEnv.options);
  EXPECT_EQ(fromEnv.options->storeLink, "env-link");
  EXPECT_EQ(fromEnv.options->adAppId, "cli-app") << "the command line wins over the environment";
  EXPECT_EQ(fromEnv.options->adUnitId, "unit");
}

// Help yields no options, just as a refusal does, so the exit code of 0 is what tells the two
// apart.
TEST(LaunchOptionsTest, HelpPrintsTheOptionsAndExitsZero) {
  const app::ParseResult r = Parse({"--help"});
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find(app::flags::Frames), std::string::npos);
  EXPECT_NE(r.output.find(app::flags::AdFailureRate), std::string::npos);
}

// The whole help text, to the byte: every option, its value's name, what it needs and
// excludes (in the options' order, the same on every call) and its line.
TEST(LaunchOptionsTest, HelpIsTheSameTextOnEveryCall) {
  const char* expected = R"(Skystep: bounce the ball up the endless staircase.
Usage: skystep [OPTIONS]

Options:
  -h,--help                   Print this help message and exit
  --headless                  Run without a window; print one JSON summary line at the end
  --autoplay Excludes: --replay
                              Let the bot play: headless, offscreen, as the window's attract mode, and in the frames that step runs under --control. It reads the stored progress but saves nothing unless --data-dir is named
  --level MODE:N|all Needs: --autoplay
                              With --autoplay: play challenge level MODE:N (e.g. PerfectBounce:3), or all of them in order
  --bot-mistakes R Needs: --autoplay
                              With --autoplay: the bot's chance per stair of misjudging its aim (0: never)
  --control Excludes: --replay
                              Serve the JSON-lines automation protocol on stdin/stdout
  --print-settings            Print the stored settings, one key<TAB>type<TAB>value line each
  --screenshot TEXT Excludes: --replay
                              Render offscreen and write a PNG of the last frame
  --benchmark-render Excludes: --replay
                              Render the run offscreen and print fps and p99 frame time
  --benchmark-startup TARGET  Time fresh starts to the first presented frame, against a bare GL context (default: window)
  --fullscreen                Open the window full screen
  --no-edge-blend             Draw the 3D scene's edges as rasterised, without the edge blend (window, screenshot, benchmark)
  --data-dir TEXT             Directory of the stored settings (default: $XDG_DATA_HOME/skystep)
  --font TEXT                 TrueType font for the UI (default: DejaVu Sans Bold)
  --frames N Excludes: --replay
                              Frames to run (headless, screenshot, benchmark): 1..2147483647
  --seconds S Excludes: --replay
                              Seconds to run at 60 frames per second (headless)
  --seed N Excludes: --replay Seed of the game's random source (default: drawn from the system's entropy and reported)
  --size WxH Excludes: --replay
                              Virtual screen WxH of headless and control runs, or the offscreen size (default 1080x1920; benchmark 720x1280)
  --dt S Excludes: --replay   Fixed frame time of headless and control runs, seconds (default 1/60)
  --scene INDEX Excludes: --replay
                              Scene to start in (default: the splash)
  --store-link TEXT           Store link ending every share text (env SKYSTEP_STORE_LINK)
  --ad-app-id TEXT            Application identifier at the ad network (env SKYSTEP_AD_APP_ID)
  --ad-unit-id TEXT           Interstitial ad-unit identifier (env SKYSTEP_AD_UNIT_ID)
  --ad-load-delay S Excludes: --replay
                              Stand-in ads: real seconds until a load finishes (default 0.5 in the window; 0 headless, where a frame takes microseconds)
  --ad-failure-rate R Excludes: --replay
                              Stand-in ads: share of loads that fail (0..1)
  --ad-auto-close S Excludes: --replay
                              Stand-in ads: close a shown ad after this many seconds (0: never)
  --daily                     Play every endless run of this launch on the day's track (the daily climb)
  --date YYYY-MM-DD           The day of the daily climb, YYYY-MM-DD (default: today by the system's clock, UTC)
  --record FILE Excludes: --replay
                              Record the run (seed, launch options, every frame's input) to FILE as it is played
  --replay FILE Excludes: --autoplay --control --screenshot --benchmark-render --frames --seconds --seed --size --dt --scene --ad-load-delay --ad-failure-rate --ad-auto-close --record
                              Play a recording back: headless, print the summary and the state hash; in the window, show it

)";
  for (const char* help : {"--help", "-h", "--help"}) {
    const app::ParseResult r = Parse({help});
    EXPECT_EQ(r.exitCode, 0) << help;
    EXPECT_EQ(r.output, expected) << help;
    EXPECT_TRUE(r.error.empty()) << help;
  }
  EXPECT_EQ(Parse({"--frames", "5", "-hx"}).output, expected) << "help wins over words nobody takes";
}

struct Failure {
  std::vector<std::string> args;
  int exitCode;
  const char* line;  // the error's first line; the hint to run --help follows it
};

// Each kind of failure, its exit status and its line to the byte, and which one is reported
// when there are several: a missing value at once, then the values in the options' order,
// then --help, then what an option needs or excludes, then the words nobody took.
TEST(LaunchOptionsTest, EachFailureHasItsLineAndExitStatus) {
  const std::vector<Failure> cases = {
      {{"--frames", "-1"}, 105, "--frames: '-1' is not a whole number from 1 to 2147483647"},
      {{"--frames", "--headless"}, 105, "--frames: '--headless' is not a whole number from 1 to 2147483647"},
      {{"--frames="}, 114, "--frames: 1 required N missing"},
      {{"--headless", "--date"}, 114, "--date: 1 required YYYY-MM-DD missing"},
      {{"--seed", "1", "--seed", "2"}, 114, "--seed: At Most 1 required but received 2"},
      {{"--benchmark-startup", "--benchmark-startup"}, 114, "--benchmark-startup: At Most 1 required but received 2"},
      {{"--benchmark-startup=bogus"}, 105, "--benchmark-startup: 'bogus' is not window, offscreen or headless"},
      {{"--seconds", "0"}, 105, "--seconds: '0' is not a number of seconds above 0"},
      {{"--seconds", "-1"}, 105, "--seconds: '-1' is not a number of seconds above 0 and at most 2^31-1 frames at 60 per second"},
      {{"--size", "100X200"}, 105, "--size: '100X200' is not WIDTHxHEIGHT with each side from 1 to 16384 pixels"},
      {{"--scene", "9"}, 105, "--scene: '9' is not a scene of the game (0, 1, 2)"},
      {{"--headless=maybe"}, 104, "Could not convert: --headless = maybe"},
      {{"--headless", "--headless=maybe"}, 104, "Could not convert: --headless = true,maybe"},
      {{"--level", "Common:1"}, 107, "--level requires --autoplay"},
      {{"--replay", "r.rec", "--control=false"}, 108, "--control excludes --replay"},
      {{"--replay", "r.rec", "--record", "x", "--seed", "5"}, 108, "--seed excludes --replay"},
      {{"extra"}, 109, "The following argument was not expected: extra"},
      {{"a", "--bogus", "-z"}, 109, "The following arguments were not expected: -z --bogus a"},
      {{"--frames", "5", "--", "--headless"}, 109, "The following arguments were not expected: --headless --"},
      {{"--data-dir", "a", "b"}, 109, "The following argument was not expected: b"},
      {{"--bogus", "--frames", "-1"}, 105, "--frames: '-1' is not a whole number from 1 to 2147483647"},
      {{"--frames", "-1", "--help"}, 105, "--frames: '-1' is not a whole number from 1 to 2147483647"},
      {{"--seconds", "-1", "--frames", "-1"}, 105, "--frames: '-1' is not a whole number from 1 to 2147483647"},
      {{"--replay", "r.rec", "--seed", "-1"}, 105, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
      {{"--level", "Common:1", "--replay", "r.rec", "--seed", "1"}, 107, "--level requires --autoplay"},
      {{"--replay", "r.rec", "--bogus"}, 109, "The following argument was not expected: --bogus"},
  };
  for (const Failure& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const app::ParseResult r = Parse(c.args);
    EXPECT_FALSE(r.options) << shown;
    EXPECT_EQ(r.exitCode, c.exitCode) << shown;
    EXPECT_EQ(r.error, std::string(c.line) + "\nRun with --help for more information.\n") << shown;
    EXPECT_TRUE(r.output.empty()) << shown;
  }
}

// A flag takes a true/false word, a letter or a number after '=' (the last one given holds);
// an optional value takes the next word unless it looks like an option, and "--" ends it.
TEST(LaunchOptionsTest, FlagValuesAndOptionalValuesReadAsBefore) {
  struct Case {
    std::vector<std::string> args;
    bool headless, edgeBlend;
    const char* startup;
  };
  const std::vector<Case> cases = {
      {{"--headless=yes"}, true, true, ""},
      {{"--headless=off"}, false, true, ""},
      {{"--headless=0"}, false, true, ""},
      {{"--headless=-1"}, false, true, ""},
      {{"--headless=2"}, true, true, ""},
      {{"--headless=TRUE"}, true, true, ""},
      {{"--headless="}, true, true, ""},
      {{"--headless=99999999999999999999"}, true, true, ""},
      {{"--headless=true", "--headless=false"}, false, true, ""},
      {{"--no-edge-blend=false"}, false, true, ""},
      {{"--no-edge-blend=t"}, false, false, ""},
      {{"--benchmark-startup", "--headless"}, true, true, "window"},
      {{"--benchmark-startup=offscreen", "--headless"}, true, true, "offscreen"},
      {{"--benchmark-startup", "headless"}, false, true, "headless"},
      {{"--benchmark-startup", "--", "--headless"}, true, true, "window"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    const app::ParseResult r = Parse(c.args);
    ASSERT_TRUE(r.options) << shown << r.error;
    EXPECT_EQ(r.options->headless, c.headless) << shown;
    EXPECT_EQ(r.options->edgeBlend, c.edgeBlend) << shown;
    EXPECT_EQ(r.options->benchmarkStartup, c.startup) << shown;
  }
}

TEST(LaunchOptionsTest, TheGameOffersEveryRegisteredSceneAndNoOther) {
  const app::LaunchDefaults d = app::GameLaunchDefaults();
  // Calling back() on an empty vector is undefined, so the list is checked first.
  ASSERT_FALSE(d.scenes.empty());
  EXPECT_TRUE(Parse({"--scene", std::to_string(d.scenes.back())}, d).options);
  // This relies on the last listed scene having the highest number. With scenes 0, 1 and 2, 2
  // would be accepted and 3 refused.
  EXPECT_FALSE(Parse({"--scene", std::to_string(d.scenes.back() + 1)}, d).options);
}

// The binary itself: a refused option ends the process with a non-zero status before a
// single frame runs (a headless run would print its JSON line).
TEST(LaunchOptionsTest, TheBinaryExitsNonZeroWithoutRunning) {
  for (const char* args : {"--headless --frames -1", "--headless --seconds nan", "--headless --scene 99"}) {
    // Standard error is dropped, so out holds only what a run would print on standard output.
    const std::string command = std::string(SKYSTEP_BINARY) + " " + args + " 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char chunk[4096];
    while (std::size_t n = fread(chunk, 1, sizeof chunk, p)) out.append(chunk, n);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it.
    const int status = pclose(p);
    // WEXITSTATUS has a meaning only for a process that exited normally, so that is asserted
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_NE(WEXITSTATUS(status), 0) << args;
    EXPECT_EQ(out.find("\"frames\""), std::string::npos) << args << " ran: " << out;
  }
}

// The start-up benchmark's last line, parsed; discarded when it did not run to the end.
nlohmann::json StartupBenchmark(const std::string& target) {
  // Both streams are captured together here, so a failure message shows everything the benchmark
  // said; only the last line has to be JSON.
  const std::string command = std::string(SKYSTEP_BINARY) + " --benchmark-startup " + target + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return nlohmann::json::value_t::discarded;
  std::string out;
  char chunk[4096];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, p)) out.append(chunk, n);
  // Any status but 0 fails the test with the whole output, and the discarded value tells the
  // caller to stop.
  if (pclose(p) != 0) {
    ADD_FAILURE() << out;
    return nlohmann::json::value_t::discarded;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  // The trailing newlines are stripped first, or the text after the last one would be empty. If
  // there is no newline left, rfind gives npos, npos + 1 wraps to 0 and the whole output is
  // parsed. The false argument makes bad JSON a discarded value instead of an exception.
  const auto j = nlohmann::json::parse(out.substr(out.rfind('\n') + 1), nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << out;
  return j;
}

// The start-up benchmark starts the binary again as measured children; headless needs no GL.
// Its last line is the JSON summary, the game's share the difference of the two starts.
TEST(LaunchOptionsTest, TheStartupBenchmarkEndsWithItsJsonSummary) {
  const auto j = StartupBenchmark("headless");
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["target"], "headless");
  EXPECT_TRUE(j["warm"].get<bool>());
  // If the first frame came at 300 ms and the bare one at 120 ms, the share would be 180 ms. The
  // comparison allows a few units in the last place.
  EXPECT_DOUBLE_EQ(j["game_share_ms"].get<double>(), j["first_frame_ms"].get<double>() - j["bare_first_frame_ms"].get<double>());
  // A missing phase reads as -1 and fails the same check as a zero time, so one expectation covers
  // both presence and value.
  for (const char* phase : {"process_start", "store_open", "assets", "first_frame"})
    EXPECT_GT(j["phases_ms"].value(phase, -1.0), 0.0) << phase;
  EXPECT_FALSE(j["bare_phases_ms"].contains("assets")) << "a bare start generates nothing";
  EXPECT_GT(j["peak_rss_mib"].get<double>(), 0.0);
  EXPECT_GT(j["bare_draw_peak_rss_mib"].get<double>(), 0.0);
}

#if SKYSTEP_HAS_SDL
// Offscreen, the game's session builds beside the context, and the reference start draws its
// triangle: every kind gets through its first frame, each with the phases it has.
TEST(LaunchOptionsTest, TheOffscreenStartupBenchmarkTimesTheGameAndBothReferences) {
  std::string error;
  // A 1x1 context is made only to learn whether this machine can make one; without it the test is
  // skipped instead of failing in the child process.
  if (!platform::sdl::OffscreenContext::Create(1, 1, 1, error))
    SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL ES 3.0 context: " << error);
  const auto j = StartupBenchmark("offscreen");
  if (j.is_discarded()) return;  // said above
  EXPECT_EQ(j["target"], "offscreen");
  // Zero passes here, unlike in the headless test, so only a missing phase (-1) or a negative time
  // fails.
  for (const char* phase : {"store_open", "assets", "context", "renderer", "session_wait", "first_frame"})
    EXPECT_GE(j["phases_ms"].value(phase, -1.0), 0.0) << phase;
  // Neither reference start builds the game's renderer, so that phase has to be absent, not merely
  // zero.
  for (const char* kind : {"bare_phases_ms", "bare_draw_phases_ms"}) {
    EXPECT_GT(j[kind].value("first_frame", -1.0), 0.0) << kind;
    EXPECT_FALSE(j[kind].contains("renderer")) << kind;
  }
  EXPECT_GT(j["bare_draw_first_frame_ms"].get<double>(), 0.0);
}
#endif

}  // namespace
