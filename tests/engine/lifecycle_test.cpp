// The callback-order table of docs/engine.md, checked case by case.
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string>* gEvents = nullptr;

// Records every callback as "name:callback".
class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id(std::move(id)) {}
  std::string id;
  std::function<void(Recorder&)> onUpdateHook;
  void log(const char* what) {
    if (gEvents) gEvents->push_back(id + ":" + what);  // the engine shuts down after the test
  }
  void onCreate() override { log("create"); }
  void onEnable() override { log("enable"); }
  void onStart() override { log("start"); }
  void onUpdate() override {
    log("update");
    if (onUpdateHook) onUpdateHook(*this);
  }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }
  void pause(bool paused) { pauseUpdates(paused); }
};

class Waiter : public Component {
 public:
  float seconds = 1.0f;
  int resumed = 0;
  void onStart() override { StartRoutine(run()); }
  Routine run() {
    for (;;) {
      co_await WaitSeconds(seconds);
      ++resumed;
    }
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { gEvents = &events; }
  ~LifecycleTest() override { gEvents = nullptr; }
  void frame(float dt = 1.0f / 60.0f) { eng.Frame(dt, InputFrame{}); }
  std::vector<std::string> take() { return std::exchange(events, {}); }

  MemorySettings settings;
  Engine eng{EngineServices{&settings}};
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, InstantiatedActiveObjectRunsCreateEnableThenStartOnTheNextFrame) {
  ObjectTemplate tpl{"A", [](GameObject& root) { root.AddComponent<Recorder>("a"); }};
  eng.Instantiate(tpl, Vec3(1, 2, 3));
  EXPECT_EQ(take(), (Events{"a:create", "a:enable"}));
  frame();
  EXPECT_EQ(take(), (Events{"a:start", "a:update"}));
  frame();
  EXPECT_EQ(take(), (Events{"a:update"}));
}

TEST_F(LifecycleTest, TemplatePlacementIsReplacedByThePositionWithNoRotation) {
  ObjectTemplate tpl{"A", [](GameObject& root) { root.transform().setLocalEulerAngles(Vec3(0, 90, 0)); }};
  GameObject& placed = eng.Instantiate(tpl, Vec3(1, 2, 3));
  EXPECT_EQ(placed.transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(placed.transform().eulerAngles(), Vec3(0.0f));
  EXPECT_EQ(eng.Instantiate(tpl).transform().eulerAngles(), Vec3(0, 90, 0));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedAtItsFirstActivationEvenWhenTheComponentIsDisabled) {
  ObjectTemplate tpl{"A", [](GameObject& root) {
                       root.AddComponent<Recorder>("on");
                       root.AddComponent<Recorder>("off").setEnabled(false);
                       root.SetActive(false);
                     }};
  GameObject& a = eng.Instantiate(tpl);
  frame();
  EXPECT_TRUE(take().empty());

  a.SetActive(true);
  EXPECT_EQ(take(), (Events{"on:create", "off:create", "on:enable"}));
  frame();
  EXPECT_EQ(take(), (Events{"on:start", "on:update"}));

  a.GetComponent<Recorder>();  // "on"
  a.components()[1]->setEnabled(true);
  EXPECT_EQ(take(), (Events{"off:enable"}));
  frame();  // its first frame is the first one in which it is enabled
  EXPECT_EQ(take(), (Events{"off:start", "on:update", "off:update"}));

  a.SetActive(false);
  a.SetActive(true);  // creation runs once only
  EXPECT_EQ(take(), (Events{"on:disable", "off:disable", "on:enable", "off:enable"}));
}

TEST_F(LifecycleTest, DeactivationMidFrameDisablesAtOnceAndSkipsTheRestOfTheFrame) {
  GameObject& a = eng.CreateObject("A");
  auto& ra = a.AddComponent<Recorder>("a");
  GameObject& c = eng.CreateObject("C");  // updates after A
  c.AddComponent<Recorder>("c");
  frame();
  take();
  ra.onUpdateHook = [&](Recorder&) { c.SetActive(false); };
  frame();
  EXPECT_EQ(take(), (Events{"a:update", "c:disable"}));
  EXPECT_FALSE(c.activeInHierarchy());
}

// A paused component misses its frames until resumed; a pause or resume from a handler holds
// for the rest of that frame, in the usual order.
TEST_F(LifecycleTest, PausedUpdatesSkipFramesAndAHandlerCanResumeThemMidFrame) {
  auto& ra = eng.CreateObject("A").AddComponent<Recorder>("a");
  auto& rb = eng.CreateObject("B").AddComponent<Recorder>("b");
  auto& rc = eng.CreateObject("C").AddComponent<Recorder>("c");
  GameObject& other = eng.CreateObject("Other");
  frame();
  take();
  rb.pause(true);
  other.SetActive(false);  // the frame pass takes stock of what runs while B is paused
  frame();
  EXPECT_EQ(take(), (Events{"a:update", "c:update"}));
  ra.onUpdateHook = [&](Recorder&) { rb.pause(false); };
  frame();
  EXPECT_EQ(take(), (Events{"a:update", "b:update", "c:update"}));
  ra.onUpdateHook = nullptr;
  rb.onUpdateHook = [&](Recorder&) { rc.pause(true); };
  frame();
  EXPECT_EQ(take(), (Events{"a:update", "b:update"}));
  rb.onUpdateHook = nullptr;
  rc.pause(false);
  frame();
  EXPECT_EQ(take(), (Events{"a:update", "b:update", "c:update"}));
}

TEST_F(LifecycleTest, DisablingAComponentStopsItsFramesButNotItsRoutines) {
  GameObject& a = eng.CreateObject("A");
  auto& w = a.AddComponent<Waiter>();
  w.seconds = 0.0f;  // resume every frame
  frame();
  frame();
  const int before = w.resumed;
  w.setEnabled(false);
  frame();
  EXPECT_EQ(w.resumed, before + 1);
  a.SetActive(false);  // deactivating the object stops its routines
  a.SetActive(true);
  frame();
  EXPECT_EQ(w.resumed, before + 1);
  EXPECT_EQ(eng.routineCount(), 0u);
}

TEST_F(LifecycleTest, RoutinesWaitInScaledSeconds) {
  struct Case {
    float timeScale;
    int framesToResume;  // at 60 fps, for a 1 s wait
  };
  for (Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}}) {
    MemorySettings s;
    Engine e{EngineServices{&s}};
    e.SetTimeScale(c.timeScale);
    auto& w = e.CreateObject("W").AddComponent<Waiter>();
    e.Frame(1.0f / 60, {});  // onStart starts the routine
    int frames = 0;
    while (w.resumed == 0 && frames < 1000) {
      e.Frame(1.0f / 60, {});
      ++frames;
    }
    EXPECT_NEAR(frames, c.framesToResume, 1) << "time scale " << c.timeScale;
  }
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  GameObject& a = eng.CreateObject("A");
  a.AddComponent<Recorder>("a");
  GameObject& child = eng.CreateObject("Child", &a);
  child.AddComponent<Recorder>("child");
  GameObject& killer = eng.CreateObject("Killer");
  auto& rk = killer.AddComponent<Recorder>("k");
  frame();
  take();
  rk.onUpdateHook = [&](Recorder& self) {
    eng.Destroy(a);
    EXPECT_NE(eng.FindByPath("A"), nullptr);  // still there for the rest of the frame
    self.onUpdateHook = nullptr;
  };
  frame();
  EXPECT_EQ(take(), (Events{"a:update", "child:update", "k:update", "a:disable", "child:disable", "a:destroy",
                            "child:destroy"}));
  EXPECT_EQ(eng.FindByPath("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestructionWaitsScaledSeconds) {
  GameObject& a = eng.CreateObject("A");
  eng.Destroy(a, 0.5f);
  for (int i = 0; i < 29; ++i) frame();
  EXPECT_NE(eng.FindByPath("A"), nullptr);
  frame();
  EXPECT_EQ(eng.FindByPath("A"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameGetFramesFromTheNextFrameOn) {
  GameObject& spawner = eng.CreateObject("Spawner");
  auto& rs = spawner.AddComponent<Recorder>("s");
  rs.onUpdateHook = [&](Recorder& self) {
    eng.CreateObject("New").AddComponent<Recorder>("new");
    self.onUpdateHook = nullptr;
  };
  take();
  frame();
  EXPECT_EQ(take(), (Events{"s:start", "s:update", "new:create", "new:enable"}));
  frame();
  EXPECT_EQ(take(), (Events{"new:start", "s:update", "new:update"}));
}

TEST_F(LifecycleTest, SceneLoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  eng.RegisterScene(0, {"first", [](Engine& e) {
                          e.CreateObject("Old").AddComponent<Recorder>("old");
                          GameObject& keep = e.CreateObject("Keeper");
                          keep.AddComponent<Recorder>("keep");
                          e.CreateObject("KeeperChild", &keep).AddComponent<Recorder>("keepchild");
                          e.DontDestroyOnLoad(keep);
                        }});
  eng.RegisterScene(1, {"second", [](Engine& e) {
                          e.CreateObject("N1").AddComponent<Recorder>("n1");
                          e.CreateObject("N2").AddComponent<Recorder>("n2");
                        }});
  eng.Start(0, 1.0f / 60);
  EXPECT_EQ(take(), (Events{"old:create", "keep:create", "keepchild:create", "old:enable", "keep:enable",
                            "keepchild:enable"}));
  frame();
  take();
  eng.LoadScene(1);
  EXPECT_EQ(eng.activeSceneIndex(), 0);
  frame();
  EXPECT_EQ(take(), (Events{"old:update", "keep:update", "keepchild:update", "old:disable", "old:destroy",
                            "n1:create", "n2:create", "n1:enable", "n2:enable"}));
  EXPECT_EQ(eng.activeSceneIndex(), 1);
  frame();
  EXPECT_EQ(take(), (Events{"n1:start", "n2:start", "keep:update", "keepchild:update", "n1:update", "n2:update"}));
  EXPECT_NE(eng.FindByPath("Keeper/KeeperChild"), nullptr);
}

// A scene loaded again comes out as it was built the first time, however its predecessor
// went: the same objects in the same order, each with only its own components and children,
// the same handler order, and every registration list (renderers, texts, decals, cameras,
// colliders) in the same order, with a survivor made in the middle of the scene kept in its
// place among them.
class SceneReloadTest : public LifecycleTest {
 protected:
  SceneReloadTest() {
    eng.RegisterScene(0, {"ring", [](Engine& e) {
                            e.CreateObject("Camera").AddComponent<Camera>();
                            for (int i = 0; i < 3; ++i) {
                              GameObject& stair = e.CreateObject("Stair" + std::to_string(i));
                              stair.AddComponent<Recorder>("stair" + std::to_string(i));
                              stair.AddComponent<MeshRenderer>(Shape::Box);
                              stair.AddComponent<BoxCollider>();
                              for (int k = 0; k < 3; ++k) {
                                GameObject& lane = e.CreateObject("Lane" + std::to_string(k), &stair);
                                lane.AddComponent<MeshRenderer>(Shape::Sphere);
                                lane.AddComponent<BoxCollider>(Vec3(0.5f));
                                lane.AddComponent<TextMesh>("+" + std::to_string(k));
                                for (int d = 0; d < 3; ++d) lane.AddComponent<Decal>();
                                if (k == 1) lane.SetActive(false);  // pooled, never started
                              }
                              if (i == 1 && !e.FindByPath("Keeper")) {  // made once, in the middle of the scene
                                GameObject& keeper = e.CreateObject("Keeper");
                                keeper.AddComponent<MeshRenderer>(Shape::Cylinder);
                                keeper.AddComponent<BoxCollider>();
                                keeper.AddComponent<Recorder>("keeper");
                                e.DontDestroyOnLoad(keeper);
                              }
                            }
                          }});
  }
  struct Built {
    std::vector<std::string> objects, renderers, texts, decals, cameras, colliders;
    bool operator==(const Built&) const = default;
  };
  // After the first load the survivor stands ahead of the scene built again: expected is the
  // first build with the survivor's entries moved to the front, each list in its order.
  static Built keeperFirst(Built b) {
    for (auto* list : {&b.objects, &b.renderers, &b.texts, &b.decals, &b.cameras, &b.colliders})
      std::stable_partition(list->begin(), list->end(), [](const std::string& s) { return s.starts_with("Keeper"); });
    return b;
  }
  static std::string placeOf(const Component& c) {
    const auto& comps = c.gameObject().components();
    const auto at = std::find_if(comps.begin(), comps.end(), [&](auto& k) { return k.get() == &c; });
    return c.gameObject().path() + "#" + std::to_string(at - comps.begin());
  }
  template <class T>
  static std::vector<std::string> placesOf(const std::vector<T*>& list) {
    std::vector<std::string> out;
    for (const T* c : list) out.push_back(placeOf(*c));
    return out;
  }
  Built built() {
    Built b;
    for (auto& o : eng.objects()) {
      std::string row = o->path() + " [";
      for (auto& c : o->components()) {
        const Component& kind = *c;
        row += std::string(typeid(kind).name()) + " ";
      }
      row += "] {";
      for (auto* ch : o->children()) row += ch->name() + " ";
      b.objects.push_back(row + "}");
    }
    b.renderers = placesOf(eng.renderers());
    b.texts = placesOf(eng.textMeshes());
    b.decals = placesOf(eng.decals());
    b.cameras = placesOf(eng.cameras());
    b.colliders = placesOf(eng.physics().OverlapSphere(Vec3(0.0f), 1e6f));
    return b;
  }
};

TEST_F(SceneReloadTest, ComesOutAsTheFirstLoadBuiltIt) {
  eng.Start(0, 1.0f / 60);
  frame();
  const Built expected = keeperFirst(built());
  ASSERT_EQ(expected.renderers.size(), 13u);  // three stairs, their nine lanes and the keeper
  ASSERT_EQ(expected.decals.size(), 27u);
  ASSERT_EQ(expected.colliders.size(), 10u);  // those taking part: not the pooled lanes
  Events unload, frames;
  for (int load = 0; load < 4; ++load) {
    SCOPED_TRACE(load);
    take();
    eng.LoadScene(0);
    frame();
    const Events unloaded = take();
    frame();
    const Events framed = take();
    if (load == 1) {  // the first unload's frame still ran the survivor among the old scene
      unload = unloaded;
      frames = framed;
    }
    if (load >= 1) {
      EXPECT_EQ(unloaded, unload);
      EXPECT_EQ(framed, frames);
    }
    const Built again = built();
    EXPECT_EQ(again.objects, expected.objects);
    EXPECT_EQ(again.renderers, expected.renderers);
    EXPECT_EQ(again.texts, expected.texts);
    EXPECT_EQ(again.decals, expected.decals);
    EXPECT_EQ(again.cameras, expected.cameras);
    EXPECT_EQ(again.colliders, expected.colliders);
  }
  EXPECT_EQ(frames, (Events{"stair0:start", "stair1:start", "stair2:start", "keeper:update", "stair0:update",
                            "stair1:update", "stair2:update"}));
}

TEST_F(LifecycleTest, LoadingAMissingSceneLogsOnceAndKeepsTheCurrentScene) {
  eng.RegisterScene(1, {"main", [](Engine& e) { e.CreateObject("Main"); }});
  eng.Start(1, 1.0f / 60);
  eng.LoadScene(7);
  frame();
  EXPECT_EQ(eng.activeSceneIndex(), 1);
  EXPECT_NE(eng.FindByPath("Main"), nullptr);
  ASSERT_EQ(eng.log().lines().size(), 1u);
  EXPECT_NE(eng.log().lines()[0].find("7"), std::string::npos);
}

TEST_F(LifecycleTest, FrameTimeIsClampedAndScaled) {
  eng.SetTimeScale(1.5f);
  frame(5.0f);  // a stall, or a return from the background
  EXPECT_FLOAT_EQ(eng.time().unscaledDeltaTime, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(eng.time().deltaTime, 0.5f);
  frame(-1.0f);
  EXPECT_FLOAT_EQ(eng.time().deltaTime, 0.0f);
}

TEST_F(LifecycleTest, FixedStepsRunOnScaledTimeWithABound) {
  struct Stepper : Component {
    int steps = 0;
    void onFixedStep() override { ++steps; }
  };
  auto& s = eng.CreateObject("S").AddComponent<Stepper>();
  frame();  // the first frame starts it; its steps count from the next frame on
  s.steps = 0;
  for (int i = 0; i < 60; ++i) frame();  // one second at 60 fps
  EXPECT_NEAR(s.steps, 50, 1);
  eng.SetTimeScale(2.0f);
  s.steps = 0;
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_NEAR(s.steps, 100, 1);
  s.steps = 0;
  frame(10.0f);
  EXPECT_EQ(s.steps, eng.time().maxFixedStepsPerFrame);
}

TEST_F(LifecycleTest, FindFirstActiveSkipsInactiveObjects) {
  GameObject& a = eng.CreateObject("A");
  a.AddComponent<Recorder>("a");
  GameObject& b = eng.CreateObject("B");
  auto& rb = b.AddComponent<Recorder>("b");
  a.SetActive(false);
  EXPECT_EQ(eng.FindFirstActive<Recorder>(), &rb);
  b.SetActive(false);
  EXPECT_EQ(eng.FindFirstActive<Recorder>(), nullptr);
}

// A look-only component skips its frames while nothing is drawn, and picks them up again
// when frames are drawn; everything else runs either way.
class LookOnly : public Component {
 public:
  LookOnly() : Component(DrawOnly{}) {}
  int updates = 0, starts = 0;
  void onStart() override { ++starts; }
  void onUpdate() override { ++updates; }
};

TEST_F(LifecycleTest, DrawOnlyComponentsSkipTheirFramesWhileNothingIsDrawn) {
  GameObject& a = eng.CreateObject("A");
  auto& look = a.AddComponent<LookOnly>();
  a.AddComponent<Recorder>("rule");
  eng.SetDrawsFrames(false);
  frame();
  frame();
  EXPECT_EQ(look.starts, 1);
  EXPECT_EQ(look.updates, 0);
  EXPECT_EQ(take(), (Events{"rule:create", "rule:enable", "rule:start", "rule:update", "rule:update"}));
  eng.SetDrawsFrames(true);
  frame();
  EXPECT_EQ(look.updates, 1);
}

// The passes visit only types that have the call, found at compile time: overrides kept
// protected, or made in a base, count too.
class SteppedBase : public Component {
 public:
  int steps = 0;
 protected:
  void onFixedStep() override { ++steps; }
};
class SteppedAndUpdated : public SteppedBase {
 public:
  int updates = 0;
 protected:
  void onUpdate() override { ++updates; }
};

TEST_F(LifecycleTest, ProtectedAndInheritedOverridesAreCalled) {
  GameObject& a = eng.CreateObject("A");
  auto& both = a.AddComponent<SteppedAndUpdated>();
  auto& stepped = a.AddComponent<SteppedBase>();
  for (int i = 0; i < 10; ++i) frame(0.02f);
  EXPECT_EQ(both.updates, 10);
  EXPECT_GT(both.steps, 5);
  EXPECT_EQ(stepped.steps, both.steps);
}

// The start pass skips frames in which nothing changed; whatever makes a waiting component
// ready (activation, an enable, a start handler activating another object) still starts it
// in the next frame, however long it waited.
TEST_F(LifecycleTest, ComponentsThatWaitedManyFramesStartInTheFrameAfterTheyBecomeReady) {
  GameObject& pooled = eng.CreateObject("Pooled");
  pooled.AddComponent<Recorder>("pooled");
  pooled.SetActive(false);
  GameObject& later = eng.CreateObject("Later");
  later.SetActive(false);
  later.AddComponent<Recorder>("later");
  GameObject& opener = eng.CreateObject("Opener");
  auto& off = opener.AddComponent<Recorder>("off");
  off.setEnabled(false);
  for (int i = 0; i < 5; ++i) frame();
  take();

  pooled.SetActive(true);
  frame();
  EXPECT_EQ(take(), (Events{"pooled:enable", "pooled:start", "pooled:update"}));
  for (int i = 0; i < 5; ++i) frame();
  take();

  // Enabled from another component's frame: its start handler activates an object.
  off.onUpdateHook = [&](Recorder&) { later.SetActive(true); };
  struct Starter : Component {
    Recorder* target = nullptr;
    void onStart() override { target->setEnabled(true); }
  };
  opener.AddComponent<Starter>().target = &off;
  frame();  // the starter starts and enables "off"
  EXPECT_EQ(take(), (Events{"off:enable", "pooled:update"}));
  frame();  // "off" starts; its first frame activates "later"
  EXPECT_EQ(take(), (Events{"off:start", "pooled:update", "off:update", "later:create", "later:enable"}));
  frame();
  EXPECT_EQ(take(), (Events{"later:start", "pooled:update", "later:update", "off:update"}));  // creation order
}

// The frame pass visits only the components that were running when it began, while nothing
// changes what runs; a handler that changes it mid-pass takes effect for the rest of that
// pass, in creation order, as if every component were asked in its turn.
struct MidPassChange {
  const char* name;
  std::function<void(GameObject& b, GameObject& c, GameObject& d)> before;  // then a few frames
  std::function<void(GameObject& b, GameObject& c, GameObject& d)> fromA;   // in A's next frame
  Events heard;                                                             // in that frame
};

class ChangedMidPass : public LifecycleTest, public ::testing::WithParamInterface<MidPassChange> {};

TEST_P(ChangedMidPass, TakesEffectForTheRestOfThePassInCreationOrder) {
  GameObject& a = eng.CreateObject("A");
  auto& ra = a.AddComponent<Recorder>("a");
  GameObject& b = eng.CreateObject("B");
  b.AddComponent<Recorder>("b");
  GameObject& c = eng.CreateObject("C");
  c.AddComponent<Recorder>("c");
  GameObject& d = eng.CreateObject("D");
  d.AddComponent<Recorder>("d");
  frame();  // all start
  GetParam().before(b, c, d);
  for (int i = 0; i < 3; ++i) frame();
  take();
  ra.onUpdateHook = [&](Recorder&) { GetParam().fromA(b, c, d); };
  frame();
  EXPECT_EQ(take(), GetParam().heard);
}

Recorder& recorderOf(GameObject& o) { return *o.GetComponent<Recorder>(); }

class DrawnRecorder : public Component {
 public:
  DrawnRecorder() : Component(DrawOnly{}) {}
  void onUpdate() override {
    if (gEvents) gEvents->push_back("drawn:update");
  }
};

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedMidPass,
    ::testing::Values(
        MidPassChange{"NothingChanges", [](auto&, auto&, auto&) {}, [](auto&, auto&, auto&) {},
                      {"a:update", "b:update", "c:update", "d:update"}},
        MidPassChange{"LaterComponentEnabled", [](auto&, GameObject& c, auto&) { recorderOf(c).setEnabled(false); },
                      [](auto&, GameObject& c, auto&) { recorderOf(c).setEnabled(true); },
                      {"a:update", "c:enable", "b:update", "c:update", "d:update"}},
        MidPassChange{"LaterObjectActivated", [](auto&, GameObject& c, auto&) { c.SetActive(false); },
                      [](auto&, GameObject& c, auto&) { c.SetActive(true); },
                      {"a:update", "c:enable", "b:update", "c:update", "d:update"}},
        MidPassChange{"LaterComponentsDisabledAndOneBack", [](auto&, auto&, auto&) {},
                      [](GameObject& b, GameObject& c, auto&) {
                        recorderOf(b).setEnabled(false);
                        recorderOf(c).setEnabled(false);
                        recorderOf(b).setEnabled(true);
                      },
                      {"a:update", "b:disable", "c:disable", "b:enable", "b:update", "d:update"}},
        MidPassChange{"FramesDrawnFromNowOn",
                      [](auto&, auto&, GameObject& d) {
                        d.AddComponent<DrawnRecorder>();
                        d.engine().SetDrawsFrames(false);
                      },
                      [](auto&, auto&, GameObject& d) { d.engine().SetDrawsFrames(true); },
                      {"a:update", "b:update", "c:update", "d:update", "drawn:update"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Seeded churn of what runs: the frame pass keeps its running list by looking again only at
// the updaters that turned, and must still call exactly those that a walk of every updater
// would call, in creation order, through batches small and large (a batch past the list's
// room makes it list everything anew).
class Ticker : public Component {
 public:
  Ticker(int id, std::vector<int>& heard) : id(id), heard(&heard) {}
  int id;
  std::vector<int>* heard;
  bool started = false, paused = false;
  void onStart() override { started = true; }
  void onUpdate() override { heard->push_back(id); }
  void pause(bool p) {
    paused = p;
    pauseUpdates(p);
  }
};

class Churner : public Component {
 public:
  std::function<void()> churn;
  void onUpdate() override { churn(); }
};

TEST_F(LifecycleTest, TheRunningListFollowsEveryTurnOfEveryUpdater) {
  std::vector<int> heard, expected;
  auto& churner = eng.CreateObject("Churner").AddComponent<Churner>();
  std::vector<GameObject*> objects;
  std::vector<Ticker*> tickers;
  for (int p = 0; p < 6; ++p) {
    GameObject& parent = eng.CreateObject("P");
    objects.push_back(&parent);
    tickers.push_back(&parent.AddComponent<Ticker>(static_cast<int>(tickers.size()), heard));
    for (int k = 0; k < 4; ++k) {
      GameObject& child = eng.CreateObject("C", &parent);
      objects.push_back(&child);
      for (int t = 0; t < 2; ++t) tickers.push_back(&child.AddComponent<Ticker>(static_cast<int>(tickers.size()), heard));
    }
  }
  Random rng(4);
  auto turnSome = [&](int count) {
    for (int i = 0; i < count; ++i) {
      Ticker& t = *tickers[static_cast<std::size_t>(rng.Range(0, static_cast<int>(tickers.size())))];
      switch (rng.Range(0, 3)) {
        case 0: t.setEnabled(!t.enabled()); break;
        case 1: t.pause(!t.paused); break;
        default: {
          GameObject& o = *objects[static_cast<std::size_t>(rng.Range(0, static_cast<int>(objects.size())))];
          o.SetActive(!o.activeSelf());
        }
      }
    }
  };
  // Every ticker comes after the churner, so each is asked once the churn of the frame is done.
  churner.churn = [&] {
    turnSome(rng.Range(0, 4) == 0 ? rng.Range(0, 200) : rng.Range(0, 3));
    expected.clear();
    for (const Ticker* t : tickers)
      if (t->started && t->isActiveAndEnabled() && !t->paused) expected.push_back(t->id);
  };
  frame();
  for (int f = 0; f < 400; ++f) {
    SCOPED_TRACE(f);
    if (rng.Range(0, 2) == 0) turnSome(rng.Range(0, 3));  // between frames too
    heard.clear();
    frame();
    ASSERT_EQ(heard, expected);
  }
}

}  // namespace
