#include "startup_benchmark.h"

#include "session.h"

#include "headless/headless_host.h"
#include "scenes/game.h"

#ifdef SKYSTEP_HAS_SDL
#include "sdl/sdl_host.h"
#endif

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace app {
namespace {

constexpr int kRuns = 5;                  // fresh starts of each kind; the medians are reported
constexpr int kWidth = 540, kHeight = 960;  // the window's size, and the offscreen target's
// A pause after each start: one that opens its window the moment the last one closed waits
// on the display server still putting that one away (about 8 ms in Xvfb), and in a fixed
// order of kinds that would land on some kinds and not others.
constexpr std::chrono::milliseconds kSettle{100};

long long NsOf(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
long long NowNs() { return NsOf(std::chrono::steady_clock::now()); }
double MsBetween(long long fromNs, long long toNs) { return static_cast<double>(toNs - fromNs) / 1e6; }

// The phases in the order they happen; a bare start has only some of them. In a windowed
// or offscreen start the session (store_open, assets) is built on another thread while the
// context starts, and session_wait is what the main thread then still waits for it.
const std::vector<std::string> kPhases = {"process_start", "store_open", "assets", "context",
                                          "renderer", "session_wait", "first_frame"};

// The kinds of start, each measured as often: the game, the bare context that clears one
// frame, and the bare context that also draws one trivial triangle.
constexpr const char* kGame = "game";
constexpr const char* kBare = "bare";
constexpr const char* kBareDraw = "bare_draw";

// ---------------------------------------------------------------- the measured child

struct Orders {
  std::string kind;    // kGame, kBare or kBareDraw
  std::string target;  // "window", "offscreen" or "headless"
  long long startedNs = 0;
  std::string dataDir;
};

bool ParseOrders(const char* text, Orders& o) {
  std::istringstream in(text);
  if (!(in >> o.kind >> o.target >> o.startedNs)) return false;
  std::getline(in >> std::ws, o.dataDir);
  return o.kind == kGame || o.kind == kBare || o.kind == kBareDraw;
}

LaunchOptions ProbeLaunchOptions(const Orders& orders) {
  LaunchOptions o;
  o.dataDir = orders.dataDir;
  o.scene = game::kLaunchScene;
  o.seed = 1;  // a launch always has its seed by the time the session is built
  if (orders.target == "headless") o.headless = true;
  if (orders.target == "offscreen") o.benchmarkRender = true;  // an offscreen launch's services
  return o;
}

// The session as a launch builds it, with its two steps timed.
struct TimedSession {
  std::unique_ptr<Session> session;
  double storeOpenMs = 0.0, assetsMs = 0.0;
};

TimedSession BuildSession(const Orders& orders) {
  TimedSession t;
  long long at = NowNs();
  t.session = std::make_unique<Session>(ProbeLaunchOptions(orders), nullptr, [&] {
    t.storeOpenMs = MsBetween(at, NowNs());
    at = NowNs();
  });
  t.assetsMs = MsBetween(at, NowNs());  // the game registered: its assets generated
  return t;
}

#ifdef SKYSTEP_HAS_SDL
// Opens the context and draws the first frame; the game's session builds meanwhile. Sets
// presentedNs to when the frame was presented.
bool TimeFirstFrame(const Orders& orders, nlohmann::json& phases, TimedSession& built, long long& presentedNs) {
  platform::sdl::FirstFrameOrders f;
  f.kind = orders.kind == kGame       ? platform::sdl::FirstFrameKind::Game
           : orders.kind == kBareDraw ? platform::sdl::FirstFrameKind::Triangle
                                      : platform::sdl::FirstFrameKind::Bare;
  f.startScene = game::kLaunchScene;
  f.cacheDir = orders.dataDir;
  std::future<TimedSession> building;
  if (orders.kind == kGame) {
    building = std::async(std::launch::async, [&orders] {
      TimedSession t = BuildSession(orders);
      PrepareFirstTextures(*t.session);  // as a windowed launch does
      return t;
    });
    f.engine = [&]() -> engine::Engine& {
      built = building.get();
      return *built.session->engine;
    };
    f.textures = [&] { return std::move(built.session->firstTextures); };
  }
  platform::sdl::FirstFrameTimes t;
  const bool ok = orders.target == "window" ? platform::sdl::TimeFirstWindowFrame(f, t)
                                            : platform::sdl::TimeFirstOffscreenFrame(f, kWidth, kHeight, t);
  if (building.valid()) built = building.get();  // the frame failed before it asked for the engine
  phases["context"] = t.contextMs;
  if (orders.kind == kGame) {
    phases["store_open"] = built.storeOpenMs;
    phases["assets"] = built.assetsMs;
    phases["renderer"] = t.rendererMs;
    phases["session_wait"] = t.sessionWaitMs;
  }
  phases["first_frame"] = t.frameMs;
  presentedNs = NsOf(t.presented);
  return ok;
}
#else
bool TimeFirstFrame(const Orders&, nlohmann::json&, TimedSession&, long long&) {
  std::cerr << "skystep: built without the SDL front end\n";
  return false;
}
#endif

// A headless start builds its session on the main thread, as a headless launch does. Sets
// stepNs to when its first frame was done.
void TimeHeadlessStart(const Orders& orders, nlohmann::json& phases, long long& stepNs) {
  stepNs = NowNs();
  if (orders.kind != kGame) return;
  TimedSession t = BuildSession(orders);
  phases["store_open"] = t.storeOpenMs;
  phases["assets"] = t.assetsMs;
  const long long at = NowNs();
  platform::headless::HeadlessHost host(*t.session->engine);
  host.Start(game::kLaunchScene);
  host.Step(1);
  stepNs = NowNs();
  phases["first_frame"] = MsBetween(at, stepNs);
}

}  // namespace

int RunStartupProbe(const char* text, long long mainNs) {
  Orders orders;
  if (!ParseOrders(text, orders)) {
    std::cerr << "skystep: bad start-up probe orders\n";
    return 2;
  }
  nlohmann::json phases;
  phases["process_start"] = MsBetween(orders.startedNs, mainNs);
  bool ok = true;
  TimedSession built;  // goes after the frame is timed
  long long firstFrameNs = 0;
  if (orders.target == "headless")
    TimeHeadlessStart(orders, phases, firstFrameNs);
  else
    ok = TimeFirstFrame(orders, phases, built, firstFrameNs);
  // The phases overlap: the wall clock, up to the frame itself (what is torn down after it
  // is no part of the start, and the game has more to tear down than a bare context).
  const double total = MsBetween(orders.startedNs, firstFrameNs);
  std::cout << nlohmann::json{{"phases", phases}, {"total_ms", total}, {"ok", ok}}.dump() << std::endl;
  return ok ? 0 : 1;
}

namespace {

// ---------------------------------------------------------------- the benchmark

struct Start {
  nlohmann::json phases;
  double totalMs = 0.0;
  double peakMiB = 0.0;
};

std::string SelfPath() {
  std::error_code ec;
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

// Starts the executable once with the orders in its environment and reads its report.
bool RunChild(const std::string& exe, const std::string& kind, const std::string& target, const std::string& dataDir,
              Start& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, std::string_view(kStartupProbeVariable).size() + 1) !=
        std::string(kStartupProbeVariable) + "=")
      env.emplace_back(*e);
  const long long started = NowNs();
  env.push_back(std::string(kStartupProbeVariable) + "=" + kind + " " + target + " " + std::to_string(started) + " " + dataDir);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exeCopy = exe;
  char* argv[] = {exeCopy.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string report;
  char buf[4096];
  for (ssize_t n; spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  const auto line = report.substr(0, report.find('\n'));
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.value("ok", false)) return false;
  out.phases = j["phases"];
  out.totalMs = j["total_ms"].get<double>();
  out.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return true;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// The medians of each phase, of the totals and of peak memory over several starts.
struct Summary {
  nlohmann::json phases = nlohmann::json::object();
  double totalMs = 0.0, peakMiB = 0.0;
};

Summary Summarise(const std::vector<Start>& starts) {
  Summary s;
  for (const std::string& phase : kPhases) {
    std::vector<double> values;
    for (const Start& st : starts)
      if (st.phases.contains(phase)) values.push_back(st.phases[phase].get<double>());
    if (!values.empty()) s.phases[phase] = Median(values);
  }
  std::vector<double> totals, peaks;
  for (const Start& st : starts) totals.push_back(st.totalMs), peaks.push_back(st.peakMiB);
  s.totalMs = Median(totals);
  s.peakMiB = Median(peaks);
  return s;
}

std::string Cell(const nlohmann::json& phases, const std::string& phase) {
  if (!phases.contains(phase)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", phases[phase].get<double>());
  return text;
}

void PrintTable(const std::string& target, const Summary& game, const Summary& bare, const Summary& draw) {
  const std::string where = target == "headless" ? target : target + ", " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
  std::printf("start-up to the first presented frame (%s), medians of %d warm starts of each kind, ms\n", where.c_str(),
              kRuns);
  std::printf("(warm: each kind started once before, so the store, the glyph atlas and the program caches exist;\n"
              " bare: a context that clears one frame; bare draw: that and one trivial triangle)\n");
  std::printf("  %-16s %10s %10s %10s\n", "phase", "game", "bare", "bare draw");
  for (const std::string& phase : kPhases)
    std::printf("  %-16s %10s %10s %10s\n", phase.c_str(), Cell(game.phases, phase).c_str(),
                Cell(bare.phases, phase).c_str(), Cell(draw.phases, phase).c_str());
  std::printf("  %-16s %10.1f %10.1f %10.1f\n", "first frame at", game.totalMs, bare.totalMs, draw.totalMs);
  std::printf("  %-16s %10.1f %10s %10.1f\n", "game's share", game.totalMs - bare.totalMs, "", draw.totalMs - bare.totalMs);
  std::printf("  %-16s %10.1f %10.1f %10.1f\n", "peak RSS, MiB", game.peakMiB, bare.peakMiB, draw.peakMiB);
  if (target != "headless")
    std::printf("  (store_open and assets run on another thread while the context starts)\n");
}

// A store of its own for the measured starts (the player's stays untouched), kept over the
// runs so that every start after the first opens an existing file, as a real launch does.
class ScratchDataDir {
 public:
  ScratchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skystep-startup-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

int RunStartupBenchmark(const LaunchOptions& options) {
  const std::string exe = SelfPath();
  ScratchDataDir scratch;
  const std::string dataDir = options.dataDir.empty() ? scratch.path() : options.dataDir;
  if (exe.empty() || dataDir.empty()) {
    std::cerr << "skystep: start-up benchmark: cannot find the executable or make a data directory\n";
    return 1;
  }
  const std::string& target = options.benchmarkStartup;
  const std::vector<std::string> kinds = {kBare, kBareDraw, kGame};
  std::map<std::string, std::vector<Start>> starts;
  // One start of each kind first, unmeasured: a launch after the first finds its caches.
  for (int i = -1; i < kRuns; ++i) {  // alternating, so a slow spell of the machine hits every kind
    for (const std::string& kind : kinds) {
      Start s;
      if (!RunChild(exe, kind, target, dataDir, s)) {
        std::cerr << "skystep: start-up benchmark: a " << kind << " start (" << target << ") failed\n";
        return 1;
      }
      if (i >= 0) starts[kind].push_back(std::move(s));
      std::this_thread::sleep_for(kSettle);
    }
  }
  const Summary g = Summarise(starts[kGame]), b = Summarise(starts[kBare]), d = Summarise(starts[kBareDraw]);
  PrintTable(target, g, b, d);
  const nlohmann::json result{{"target", target},
                              {"runs", kRuns},
                              {"warm", true},
                              {"first_frame_ms", g.totalMs},
                              {"bare_first_frame_ms", b.totalMs},
                              {"game_share_ms", g.totalMs - b.totalMs},
                              {"phases_ms", g.phases},
                              {"bare_phases_ms", b.phases},
                              {"peak_rss_mib", g.peakMiB},
                              {"bare_peak_rss_mib", b.peakMiB},
                              {"game_memory_mib", g.peakMiB - b.peakMiB},
                              {"bare_draw_first_frame_ms", d.totalMs},
                              {"bare_draw_phases_ms", d.phases},
                              {"bare_draw_peak_rss_mib", d.peakMiB}};
  std::printf("%s\n", result.dump().c_str());
  std::fflush(stdout);
  return 0;
}

}  // namespace app
