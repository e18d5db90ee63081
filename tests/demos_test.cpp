// The movement demos: the keyboard mover and its four mode copies, the Space jump of a 2D
// body, the virtual axes they read, and the demo scene from the command line.
#include "headless_fixture.h"
#include "temp_dir.h"

#include "demos/jump_demo.h"
#include "demos/testjump.h"
#include "scenes/demo_scene.h"
#include "scenes/game.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

using namespace engine;
using game::JumpDemoo;

namespace {

constexpr float kDt = 1.0f / 60.0f;

InputFrame Holding(std::initializer_list<Key> keys) {
  InputFrame in;
  for (Key k : keys) in.keysHeld[static_cast<int>(k)] = true;
  return in;
}

class DemoTest : public ::testing::Test {
 protected:
  void frame(std::initializer_list<Key> held = {}, float dt = kDt) { eng.Frame(dt, Holding(held)); }

  template <class Mover = JumpDemoo>
  Mover& mover(Vec3 at = Vec3(0.0f, JumpDemoo::groundY, 0.0f)) {
    GameObject& o = eng.CreateObject("Cube");
    o.transform().setPosition(at);
    Mover& m = o.AddComponent<Mover>();
    frame();  // its first frame, with no input
    return m;
  }

  MemorySettings settings;
  Engine eng{EngineServices{&settings}};
};

}  // namespace

// ---------------------------------------------------------------- the virtual axes

TEST_F(DemoTest, TheVirtualAxesReadTheArrowsAndWasd) {
  struct Case {
    std::vector<Key> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{Key::Left}, -1, 0},
      {{Key::A}, -1, 0},
      {{Key::Right}, 1, 0},
      {{Key::D}, 1, 0},
      {{Key::Up}, 0, 1},
      {{Key::W}, 0, 1},
      {{Key::Down}, 0, -1},
      {{Key::S}, 0, -1},
      {{Key::A, Key::Right}, 0, 0},  // both directions: none
      {{Key::Left, Key::A}, -1, 0},  // two keys of one direction still make 1
      {{Key::D, Key::W}, 1, 1},
  };
  for (const Case& c : cases) {
    InputFrame in;
    for (Key k : c.held) in.keysHeld[static_cast<int>(k)] = true;
    eng.Frame(kDt, in);
    SCOPED_TRACE(::testing::Message() << c.held.size() << " keys, expecting " << c.horizontal << ", " << c.vertical);
    EXPECT_EQ(eng.input().Axis("Horizontal"), c.horizontal);
    EXPECT_EQ(eng.input().Axis("Vertical"), c.vertical);
  }
  EXPECT_EQ(eng.input().Axis("Sideways"), 0.0f);
  EXPECT_FALSE(eng.input().ButtonDown("Fire"));
}

// ---------------------------------------------------------------- JumpDemoo on the ground

TEST_F(DemoTest, OnTheGroundTheInputIsClampedToLengthOneAndScaledBySpeed) {
  struct Case {
    const char* what;
    std::initializer_list<Key> held;
    Vec3 velocity;  // what the mover holds after a frame
  };
  const float d = 1.0f / std::sqrt(2.0f);
  const Case cases[] = {
      {"no input", {}, {0, 0, 0}},
      {"right: length 1, used as read", {Key::Right}, {1, 0, 0}},
      {"S: back", {Key::S}, {0, 0, -1}},
      {"full diagonal: scaled to length 1", {Key::Right, Key::Up}, {d, 0, d}},
      {"full diagonal with A and S", {Key::A, Key::S}, {-d, 0, -d}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JumpDemoo& m = mover();
    const Vec3 from = m.transform().position();
    for (int i = 0; i < 60; ++i) frame(c.held);  // one second
    EXPECT_TRUE(m.IsGrounded);
    EXPECT_NEAR(glm::length(m.Velocity - c.velocity), 0.0f, 1e-6f);
    const Vec3 moved = m.transform().position() - from;
    EXPECT_NEAR(glm::length(moved - c.velocity * m.player3DSpeed), 0.0f, 1e-4f)
        << "one second at player3DSpeed along the clamped input";
    eng.Destroy(m.gameObject());
  }
}

// ---------------------------------------------------------------- jumping and falling

// The jump frame: (axis, 20, axis) through the length clamp, moved by player3DSpeed; the
// next frame is airborne, under gravity and without player3DSpeed.
template <class Mover>
class JumpCopies : public DemoTest {};
using Movers = ::testing::Types<game::JumpDemoo, game::CommonJumpDemoo, game::ReverseJumpDemoo,
                                game::UpsideDownJumpDemoo, game::PerfectBounceJumpDemoo>;
TYPED_TEST_SUITE(JumpCopies, Movers);

TYPED_TEST(JumpCopies, TheJumpFrameUsesTheClampedJumpVelocity) {
  struct Case {
    std::initializer_list<Key> held;  // with Space, in the frame of the press
    Vec3 velocity;                    // after the jump frame
  };
  const Case cases[] = {
      {{Key::Space}, {0, 1, 0}},
      {{Key::Space, Key::Right}, glm::normalize(Vec3(1, 20, 0))},
      {{Key::Space, Key::A, Key::W}, glm::normalize(Vec3(-1, 20, 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "jump velocity " << c.velocity.x << ", " << c.velocity.y << ", " << c.velocity.z);
    TypeParam& m = this->template mover<TypeParam>();
    const Vec3 from = m.transform().position();
    this->frame(c.held);
    EXPECT_FALSE(m.IsGrounded);
    EXPECT_NEAR(glm::length(m.Velocity - c.velocity), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(m.transform().position() - (from + c.velocity * m.player3DSpeed * kDt)), 0.0f, 1e-6f);

    const Vec3 top = m.transform().position();
    this->frame(c.held);  // airborne: the keys no longer steer
    const Vec3 airborne = c.velocity + m.gravity * kDt;
    EXPECT_NEAR(glm::length(m.Velocity - airborne), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(m.transform().position() - (top + airborne * kDt)), 0.0f, 1e-6f);
    this->eng.Destroy(m.gameObject());
  }
}

TEST(JumpDemooNames, EachModeCopyCarriesItsPrefix) {
  EXPECT_STREQ(game::JumpDemoo().typeName(), "JumpDemoo");
  EXPECT_STREQ(game::CommonJumpDemoo().typeName(), "CommonJumpDemoo");
  EXPECT_STREQ(game::ReverseJumpDemoo().typeName(), "ReverseJumpDemoo");
  EXPECT_STREQ(game::UpsideDownJumpDemoo().typeName(), "UpsideDownJumpDemoo");
  EXPECT_STREQ(game::PerfectBounceJumpDemoo().typeName(), "PerfectBounceJumpDemoo");
}

TEST_F(DemoTest, AFallEndsExactlyAtTheGroundHeightAndTheObjectStaysThere) {
  JumpDemoo& m = mover(Vec3(0.0f, 3.0f, 0.0f));
  m.IsGrounded = false;
  float lastAirborneY = 0.0f, lastAirborneVy = 0.0f;
  for (int i = 0; i < 300 && !m.IsGrounded; ++i) {
    lastAirborneY = m.transform().position().y;
    lastAirborneVy = m.Velocity.y;
    frame();
  }
  ASSERT_TRUE(m.IsGrounded);
  // The landing frame's own step, had nothing stopped it: below the ground, or the fall
  // landed before it reached the ground.
  const float unheldY = lastAirborneY + (lastAirborneVy + m.gravity.y * kDt) * kDt;
  EXPECT_LT(unheldY, JumpDemoo::groundY) << "landed while the step still ended above the ground";
  EXPECT_GT(lastAirborneY, JumpDemoo::groundY);
  EXPECT_EQ(m.transform().position().y, JumpDemoo::groundY);

  // Grounded from the next frame: the keys move it along the ground, not through it.
  for (int i = 0; i < 60; ++i) frame({Key::Right});
  EXPECT_EQ(m.transform().position().y, JumpDemoo::groundY);
  EXPECT_NEAR(m.transform().position().x, m.player3DSpeed, 1e-4f);
}

TEST_F(DemoTest, AJumpFromTheGroundComesBackDownToIt) {
  JumpDemoo& m = mover();
  frame({Key::Space});
  float peak = 0.0f;
  int frames = 0;
  for (; frames < 120 && !m.IsGrounded; ++frames) {
    frame({Key::Space});  // held: no new jump while airborne
    peak = std::max(peak, m.transform().position().y);
  }
  ASSERT_TRUE(m.IsGrounded);
  // Up at speed 1 against gravity 10: 0.05 above where the jump frame left it.
  EXPECT_NEAR(peak, JumpDemoo::groundY + m.player3DSpeed * kDt + 0.05f, 0.01f);
  frame({Key::Space});  // still held: no jump
  EXPECT_TRUE(m.IsGrounded);
  EXPECT_EQ(m.transform().position().y, JumpDemoo::groundY);
}

// ---------------------------------------------------------------- testjump

namespace {

// Reads the body's velocity in each physics step right after testjump has acted (it was
// added after it), before the world is stepped.
class StepProbe : public Component {
 public:
  std::vector<Vec2> seen;
  void onFixedStep() override { seen.push_back(gameObject().GetComponent<Rigidbody2D>()->velocity()); }
  int jumps() const {
    int n = 0;
    for (Vec2 v : seen) n += v == game::testjump::kJumpVelocity;
    return n;
  }
};

class TestjumpTest : public DemoTest {
 protected:
  // A box in the air that falls freely; testjump and the probe on it.
  StepProbe& jumper() {
    GameObject& o = eng.CreateObject("Box");
    o.transform().setPosition(Vec3(0.0f, 50.0f, 0.0f));
    body_ = &o.AddComponent<Rigidbody2D>();
    o.AddComponent<BoxCollider2D>(Vec2(0.6f));
    jump_ = &o.AddComponent<game::testjump>();
    StepProbe& probe = o.AddComponent<StepProbe>();
    for (int i = 0; i < 3; ++i) frame({}, 0.02f);  // started; one step per frame from here
    probe.seen.clear();
    return probe;
  }
  Rigidbody2D* body_ = nullptr;
  game::testjump* jump_ = nullptr;
};

}  // namespace

TEST_F(TestjumpTest, APressSetsExactlyZeroThreeWhateverTheVelocityWas) {
  const Vec2 before[] = {{0, 0}, {2, -7}, {0, 10}, {-4, 3}};
  StepProbe& probe = jumper();
  EXPECT_EQ(jump_->rb, body_) << "fetched on its first frame";
  for (Vec2 v : before) {
    SCOPED_TRACE(::testing::Message() << "from " << v.x << ", " << v.y);
    body_->setVelocity(v);
    frame({}, 0.02f);
    probe.seen.clear();
    frame({Key::Space}, 0.02f);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], Vec2(0.0f, 3.0f));
    EXPECT_NEAR(body_->velocity().y, 3.0f - 9.81f * 0.02f, 1e-4f) << "gravity is the world's";
    frame({}, 0.02f);  // let go
  }
}

// Frames of different lengths against the 0.02 s physics step: each press is seen by
// exactly one step, holding does not repeat it, and a press in a frame that runs no step
// is not lost.
TEST_F(TestjumpTest, EachPressJumpsOnceWhateverTheFramesAndSteps) {
  struct Frame {
    float dt;
    bool space;
  };
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    int jumps;
  };
  auto held = [](int n, float dt, bool space) { return std::vector<Frame>(n, Frame{dt, space}); };
  auto join = [](std::vector<Frame> a, const std::vector<Frame>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"held for a second", held(50, 0.02f, true), 1},
      {"two taps", join(join(held(1, 0.02f, true), held(3, 0.02f, false)), held(1, 0.02f, true)), 2},
      {"tapped in a short frame that runs no step", join(held(1, 0.005f, true), held(3, 0.005f, false)), 1},
      {"pressed in a slow frame of three steps", held(1, 0.06f, true), 1},
      {"released and pressed again before the next step",
       join(join(held(1, 0.005f, true), held(1, 0.005f, false)), held(2, 0.005f, true)), 1},
      {"no press", held(20, 0.02f, false), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StepProbe& probe = jumper();
    for (const Frame& f : c.frames) eng.Frame(f.dt, Holding(f.space ? std::initializer_list<Key>{Key::Space}
                                                                   : std::initializer_list<Key>{}));
    frame({}, 0.02f);  // a step after the last frame
    EXPECT_EQ(probe.jumps(), c.jumps);
    eng.Destroy(probe.gameObject());
    frame({}, 0.02f);
  }
}

// ---------------------------------------------------------------- the demo scene

namespace {

class DemoSceneTest : public skystep_test::HeadlessTest {
 protected:
  DemoSceneTest() { game::RegisterGame(engine); }
  GameObject& object(const char* path) { return *engine.FindByPath(path); }
};

}  // namespace

TEST_F(DemoSceneTest, TheCubeAndTheBoxAnswerTheKeyboard) {
  host.Start(game::scenes::kDemoScene);
  host.Step(120);  // the box has fallen onto its floor
  GameObject& cube = object(game::scenes::demo_paths::Cube);
  GameObject& box = object(game::scenes::demo_paths::Box);
  EXPECT_EQ(object(game::scenes::demo_paths::Hint).GetComponent<Label>()->text(), game::scenes::kDemoHint);
  const float boxRest = box.transform().position().y;
  EXPECT_NEAR(boxRest, 1.0f + 0.3f, 0.02f) << "on the floor's top";
  ASSERT_NE(cube.GetComponent<JumpDemoo>(), nullptr);
  EXPECT_EQ(cube.transform().position().y, JumpDemoo::groundY);

  const Vec3 cubeFrom = cube.transform().position();
  host.SetKey(Key::Right, true);
  host.Step(30);
  host.SetKey(Key::Right, false);
  EXPECT_NEAR(cube.transform().position().x - cubeFrom.x, 2.5f, 0.01f) << "half a second at 5 units a second";

  host.TapKey(Key::Space);
  host.Step(1);
  EXPECT_GT(cube.transform().position().y, JumpDemoo::groundY);
  float boxTop = boxRest;
  for (int i = 0; i < 20; ++i) {
    host.Step(1);
    boxTop = std::max(boxTop, box.transform().position().y);
  }
  EXPECT_NEAR(boxTop - boxRest, 3.0f * 3.0f / (2 * 9.81f), 0.05f) << "up at 3 units a second";
  host.Step(60);
  EXPECT_EQ(cube.transform().position().y, JumpDemoo::groundY);
  EXPECT_NEAR(box.transform().position().y, boxRest, 0.02f);
}

TEST(DemoSceneBinary, OpensFromTheCommandLineHeadlessAndUnderControl) {
  const skystep_test::TempDir dir;  // its own folder: other runs of the suite on this machine use theirs
  const std::filesystem::path& data = dir.path();
  auto run = [&](const std::string& args) {
    const std::string cmd = "XDG_DATA_HOME=" + data.string() + " " SKYSTEP_BINARY " " + args + " 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    std::string text;
    char chunk[4096];
    while (out && std::fgets(chunk, sizeof chunk, out)) text += chunk;
    if (out) pclose(out);
    return text;
  };
  const nlohmann::json headless = nlohmann::json::parse(run("--headless --scene 8 --frames 30"));
  EXPECT_EQ(headless["scene"], 8);

  const std::string control =
      run("--control --scene 8 <<'EOF'\n{\"cmd\":\"step\",\"frames\":2}\n{\"cmd\":\"snapshot\"}\nEOF");
  const std::string snapshotLine = control.substr(control.find('\n') + 1);
  const nlohmann::json snap = nlohmann::json::parse(snapshotLine.substr(0, snapshotLine.find('\n')));
  EXPECT_EQ(snap["scene"], 8);
  std::vector<std::string> types;
  for (const auto& o : snap["objects"])
    for (const auto& c : o["components"]) types.push_back(c["type"]);
  EXPECT_NE(std::find(types.begin(), types.end(), "JumpDemoo"), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), "testjump"), types.end());
}
