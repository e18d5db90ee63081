// 2D rigid bodies: gravity, set velocities, collisions with a static floor, and bodies that
// stop taking part (disabled, destroyed) or are moved by a script, through a real engine.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // the engine's physics step
// How far a resting box may sink into what it rests on: the simulation keeps a little
// overlap between touching shapes.
constexpr float kRestTolerance = 0.02f;

// An engine with a box maker; a fresh one per case of a table.
struct World2D {
  // Frames that run exactly one physics step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) eng.Frame(kStep, InputFrame{});
  }
  GameObject& box(const std::string& name, Vec3 at, Vec2 size, BodyType2D type) {
    GameObject& o = eng.CreateObject(name);
    o.transform().setPosition(at);
    o.AddComponent<Rigidbody2D>(type).freezeRotation = true;
    o.AddComponent<BoxCollider2D>(size);
    return o;
  }
  // A static floor 4 wide whose top is at height 0.
  GameObject& floor() { return box("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec2(4.0f, 1.0f), BodyType2D::Static); }

  MemorySettings settings;
  Engine eng{EngineServices{&settings}};
};

Rigidbody2D& body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }

class Physics2DTest : public ::testing::Test, protected World2D {};

}  // namespace

TEST_F(Physics2DTest, AFallingBoxGainsGravitysSpeedThenRestsOnTheFloor) {
  floor();
  GameObject& crate = box("Crate", Vec3(0.5f, 3.0f, 7.0f), Vec2(0.6f), BodyType2D::Dynamic);
  steps(1);  // the body enters the world in this step
  const float vyAfterFirst = body(crate).velocity().y;

  steps(10);  // still well above the floor: free fall
  EXPECT_NEAR(body(crate).velocity().y - vyAfterFirst, -9.81f * 10 * kStep, 1e-3f);
  EXPECT_LT(crate.transform().position().y, 3.0f);

  steps(150);  // three seconds: landed and settled
  EXPECT_NEAR(crate.transform().position().y, 0.3f, kRestTolerance) << "the box's bottom on the floor's top";
  EXPECT_NEAR(body(crate).velocity().y, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(crate.transform().position().x, 0.5f);
  EXPECT_FLOAT_EQ(crate.transform().position().z, 7.0f) << "a 2D body leaves its object's z alone";
}

TEST_F(Physics2DTest, ASetVelocityReplacesTheOldOneAndMovesTheBody) {
  GameObject& puck = box("Puck", Vec3(0.0f), Vec2(0.5f), BodyType2D::Dynamic);
  body(puck).gravityScale = 0.0f;
  steps(1);
  body(puck).setVelocity(Vec2(-4.0f, 9.0f));
  steps(1);
  body(puck).setVelocity(Vec2(1.0f, 2.0f));
  EXPECT_EQ(body(puck).velocity(), Vec2(1.0f, 2.0f)) << "read back before the step, as set";
  const Vec3 from = puck.transform().position();
  steps(50);  // one second
  EXPECT_EQ(body(puck).velocity(), Vec2(1.0f, 2.0f));
  EXPECT_NEAR(puck.transform().position().x - from.x, 1.0f, 1e-3f);
  EXPECT_NEAR(puck.transform().position().y - from.y, 2.0f, 1e-3f);
}

// Each way a body or its floor stops taking part, and a script's move of the transform.
TEST(Physics2DCases, BodiesFollowEnablingDestructionAndScriptedMoves) {
  struct Case {
    const char* what;
    void (*act)(Engine&, GameObject& floor, GameObject& crate);
    std::optional<float> restsAt;  // the crate's height two seconds later; none: it fell through
  };
  const Case cases[] = {
      {"resting on the floor", [](Engine&, GameObject&, GameObject&) {}, 0.3f},
      {"its body disabled: it stays in the air",
       [](Engine&, GameObject&, GameObject& crate) { body(crate).setEnabled(false); }, 2.0f},
      {"its object deactivated: it stays in the air",
       [](Engine&, GameObject&, GameObject& crate) { crate.SetActive(false); }, 2.0f},
      {"the floor destroyed", [](Engine& e, GameObject& floor, GameObject&) { e.Destroy(floor); }, std::nullopt},
      {"the floor's collider disabled",
       [](Engine&, GameObject& floor, GameObject&) { floor.GetComponent<BoxCollider2D>()->setEnabled(false); },
       std::nullopt},
      {"the floor moved down by a script: it lands lower",
       [](Engine&, GameObject& floor, GameObject&) { floor.transform().setPosition(Vec3(0.0f, -3.5f, 0.0f)); }, -2.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World2D w;
    GameObject& floor = w.floor();
    GameObject& crate = w.box("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec2(0.6f), BodyType2D::Dynamic);
    w.steps(1);  // both enter the world
    c.act(w.eng, floor, crate);
    w.steps(100);
    const float y = crate.transform().position().y;
    if (c.restsAt)
      EXPECT_NEAR(y, *c.restsAt, kRestTolerance);
    else
      EXPECT_LT(y, -15.0f) << "two seconds of free fall";
  }
}
