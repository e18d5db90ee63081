// Trigger contacts (no misses at any frame rate, activation rules, delivery to both sides),
// explosion forces and body integration, through a real engine.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Records "begin:<other object>" / "end:<other object>".
class ContactLog : public Component {
 public:
  Log log;
  std::function<void(ContactLog&)> onBegin;
  void onContactBegin(Collider& other) override {
    log.push_back("begin:" + other.gameObject().name());
    if (onBegin) onBegin(*this);
  }
  void onContactEnd(Collider& other) override { log.push_back("end:" + other.gameObject().name()); }
};

// Moves its object along z by speed (units per scaled second) every frame, as a script would.
class Mover : public Component {
 public:
  explicit Mover(float speed) : speed(speed) {}
  float speed;
  void onUpdate() override {
    transform().setLocalPosition(transform().localPosition() + Vec3(0.0f, 0.0f, speed * engine().time().deltaTime));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void frame(float dt = 1.0f / 60.0f) { eng.Frame(dt, InputFrame{}); }

  GameObject& object(const std::string& name, Vec3 at) {
    GameObject& o = eng.CreateObject(name);
    o.transform().setLocalPosition(at);
    return o;
  }
  // A small trigger ball with a contact log.
  ContactLog& ball(Vec3 at, const std::string& name = "Ball") {
    GameObject& o = object(name, at);
    o.AddComponent<SphereCollider>(0.05f, true);
    return o.AddComponent<ContactLog>();
  }
  // A stair-like box, 0.2 thick along z.
  ContactLog& slab(Vec3 at, const std::string& name = "Stair") {
    GameObject& o = object(name, at);
    o.AddComponent<BoxCollider>(Vec3(2.0f, 2.0f, 0.2f));
    return o.AddComponent<ContactLog>();
  }

  MemorySettings settings;
  Engine eng{EngineServices{&settings}};
};

// ---------------------------------------------------------------- no missed contacts

struct Crossing {
  float fps;
  float timeScale;
};

class NoMissedContacts : public PhysicsTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(NoMissedContacts, BallCrossingAThinBoxBeginsAndEndsExactlyOnce) {
  const Crossing c = GetParam();
  eng.SetTimeScale(c.timeScale);
  ContactLog& b = ball({0.0f, 0.0f, -2.0f});
  ContactLog& s = slab({0.0f, 0.0f, 0.0f});
  frame();  // a collider is first tested where it was created
  b.gameObject().AddComponent<Mover>(20.0f);

  for (int i = 0; i < 2000 && b.transform().position().z < 2.0f; ++i) frame(1.0f / c.fps);

  ASSERT_GE(b.transform().position().z, 2.0f);
  EXPECT_EQ(b.log, (Log{"begin:Stair", "end:Stair"}));
  EXPECT_EQ(s.log, (Log{"begin:Ball", "end:Ball"}));
}

// The ball moves 20 × time scale / fps units a frame: from a third of a unit at 240 fps to
// over eleven at the clamp (3 fps, and 2 fps, which the engine clamps to 1/3 s), with rows
// on both sides of 3 units a frame (7 fps: 2.9; 6 fps: 3.3).
INSTANTIATE_TEST_SUITE_P(FrameRatesAndTimeScales, NoMissedContacts,
                         ::testing::Values(Crossing{2, 1.0f}, Crossing{2, 1.7f},
                                           Crossing{3, 0.5f}, Crossing{3, 1.0f}, Crossing{3, 1.7f},
                                           Crossing{4, 1.0f}, Crossing{6, 1.0f}, Crossing{7, 1.0f},
                                           Crossing{10, 1.0f}, Crossing{10, 1.7f},
                                           Crossing{20, 0.5f}, Crossing{20, 1.0f}, Crossing{20, 1.7f},
                                           Crossing{30, 0.5f}, Crossing{30, 1.0f}, Crossing{30, 1.7f},
                                           Crossing{60, 0.5f}, Crossing{60, 1.0f}, Crossing{60, 1.7f},
                                           Crossing{144, 0.5f}, Crossing{144, 1.0f}, Crossing{144, 1.7f},
                                           Crossing{240, 0.5f}, Crossing{240, 1.0f}, Crossing{240, 1.7f}),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.fps)) + "fps_x" +
                                  std::to_string(static_cast<int>(info.param.timeScale * 10.0f)) + "tenths";
                         });

// One long frame crosses three stairs and the coins between them: every contact comes, in
// the order the ball met them.
TEST_F(PhysicsTest, ALongFrameDeliversEveryContactItSweptThroughInOrder) {
  ContactLog& b = ball({0.0f, 0.0f, -1.0f});
  slab({0.0f, 0.0f, 0.0f}, "Stair0");
  slab({0.0f, 0.0f, 2.0f}, "Coin1");
  slab({0.0f, 0.0f, 4.0f}, "Stair1");
  slab({0.0f, 0.0f, 6.0f}, "Coin2");
  slab({0.0f, 0.0f, 8.0f}, "Stair2");
  frame();
  b.gameObject().AddComponent<Mover>(30.0f);
  frame(1.0f / 3.0f);  // 10 units in one frame
  EXPECT_EQ(b.log, (Log{"begin:Stair0", "end:Stair0", "begin:Coin1", "end:Coin1", "begin:Stair1", "end:Stair1",
                        "begin:Coin2", "end:Coin2", "begin:Stair2", "end:Stair2"}));
}

TEST_F(PhysicsTest, ABallThatNeverRestsInsideTheBoxStillMakesContact) {
  // 1.02 units per frame against a 0.3-unit window: no frame ends with the ball inside.
  eng.SetTimeScale(1.7f);
  ContactLog& b = ball({0.0f, 0.0f, -1.49f});
  b.gameObject().AddComponent<Mover>(12.0f);
  ContactLog& s = slab({0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 4; ++i) {
    frame(1.0f / 20.0f);
    EXPECT_GT(std::abs(b.transform().position().z), 0.15f);
  }
  EXPECT_EQ(b.log, (Log{"begin:Stair", "end:Stair"}));
  EXPECT_EQ(s.log, (Log{"begin:Ball", "end:Ball"}));
}

struct Jump {
  float distance;  // how far the box goes through the resting ball in one frame
  bool teleported;  // placed by Physics::Teleport, else moved by a script
  Log expected;
};

class MovedThroughTheBall : public PhysicsTest, public ::testing::WithParamInterface<Jump> {};

TEST_P(MovedThroughTheBall, MovesSweepHoweverFarAndTeleportsDoNot) {
  ContactLog& b = ball({0.0f, 0.0f, 0.0f});
  GameObject& holder = object("Holder", {0.0f, 0.0f, -GetParam().distance / 2.0f});
  GameObject& box = eng.CreateObject("Stair", &holder);  // a teleport carries the children
  box.AddComponent<BoxCollider>(Vec3(2.0f, 2.0f, 0.2f));
  frame();
  const Vec3 to = holder.transform().position() + Vec3(0.0f, 0.0f, GetParam().distance);
  if (GetParam().teleported)
    eng.physics().Teleport(holder, to);  // a stair recycled to the top
  else
    holder.transform().setLocalPosition(to);
  frame();
  EXPECT_EQ(b.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedThroughTheBall,
                         ::testing::Values(Jump{2.0f, false, {"begin:Stair", "end:Stair"}},
                                           Jump{30.0f, false, {"begin:Stair", "end:Stair"}},
                                           Jump{2.0f, true, {}}, Jump{30.0f, true, {}}));

TEST_F(PhysicsTest, ATeleportOutOfAContactEndsItAndOneIntoABoxBeginsOne) {
  ContactLog& b = ball({0.0f, 0.0f, 0.0f});
  slab({0.0f, 0.0f, 0.0f}, "Here");
  slab({0.0f, 0.0f, 30.0f}, "There");
  frame();
  eng.physics().Teleport(b.gameObject(), Vec3(0.0f, 0.0f, 30.0f));
  frame();
  EXPECT_EQ(b.log, (Log{"begin:Here", "end:Here", "begin:There"}));
}

TEST_F(PhysicsTest, AColliderPlacedWhileInactiveIsNotSweptFromItsOldPlace) {
  ContactLog& b = ball({0.0f, 0.0f, -1.0f});
  slab({0.0f, 0.0f, 0.0f});
  frame();
  b.gameObject().SetActive(false);
  frame();
  b.transform().setLocalPosition({0.0f, 0.0f, 1.0f});  // the far side of the box, within a teleport
  b.gameObject().SetActive(true);
  frame();
  EXPECT_TRUE(b.log.empty());
}

// ---------------------------------------------------------------- colliders at rest

// Nothing moves, yet the shape reaches the resting ball or leaves it: the contact pass
// keeps the world shapes of colliders at rest, so each way a shape can change in place
// must reach it.
struct InPlaceChange {
  const char* name;
  std::function<void(GameObject& box, GameObject& ball, bool grow)> change;
};

class ShapeChangedInPlace : public PhysicsTest, public ::testing::WithParamInterface<InPlaceChange> {};

TEST_P(ShapeChangedInPlace, BeginsAndEndsContactsWithoutAnyMovement) {
  ContactLog& b = ball({0.0f, 0.0f, 0.0f});
  GameObject& holder = object("Holder", {0.0f, 0.0f, 0.6f});
  GameObject& box = eng.CreateObject("Stair", &holder);
  box.AddComponent<BoxCollider>(Vec3(2.0f, 2.0f, 0.2f));  // its near face at z 0.5
  for (int i = 0; i < 3; ++i) frame();
  ASSERT_TRUE(b.log.empty());
  GetParam().change(box, b.gameObject(), true);
  frame();
  frame();
  EXPECT_EQ(b.log, (Log{"begin:Stair"}));
  GetParam().change(box, b.gameObject(), false);
  frame();
  frame();
  EXPECT_EQ(b.log, (Log{"begin:Stair", "end:Stair"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ShapeChangedInPlace,
    ::testing::Values(
        InPlaceChange{"Size", [](GameObject& box, GameObject&, bool grow) {
                        BoxCollider& c = *box.GetComponent<BoxCollider>();
                        c.setSize({c.size().x, c.size().y, grow ? 1.4f : 0.2f});
                      }},
        InPlaceChange{"Centre", [](GameObject& box, GameObject&, bool grow) {
                        BoxCollider& c = *box.GetComponent<BoxCollider>();
                        c.setCenter({c.center().x, c.center().y, grow ? -0.5f : 0.0f});
                      }},
        InPlaceChange{"ParentScale", [](GameObject& box, GameObject&, bool grow) {
                        box.parent()->transform().setLocalScale(Vec3(1.0f, 1.0f, grow ? 7.0f : 1.0f));
                      }},
        InPlaceChange{"BallRadius", [](GameObject&, GameObject& ball, bool grow) {
                        ball.GetComponent<SphereCollider>()->setRadius(grow ? 0.6f : 0.05f);
                      }},
        // The box's own transform is never written: the change comes from above it.
        InPlaceChange{"ParentMoved", [](GameObject& box, GameObject&, bool grow) {
                        box.parent()->transform().setLocalPosition({0.0f, 0.0f, grow ? 0.1f : 0.6f});
                      }},
        InPlaceChange{"Reparented", [](GameObject& box, GameObject&, bool grow) {
                        GameObject* near = box.engine().FindByPath("Near");
                        if (!near) near = &box.engine().CreateObject("Near");
                        near->transform().setLocalPosition({0.0f, 0.0f, 0.1f});
                        box.SetParent(grow ? near : box.engine().FindByPath("Holder"));
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider at rest far along the track, where world coordinates are large: a ball that
// falls onto it is met exactly as near the start, and a box that leaves a contact for far
// away in one frame ends it there.
class FarAlongTheTrack : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(FarAlongTheTrack, ContactsBeginAndEndAsNearTheStart) {
  const float z = GetParam();
  ContactLog& b = ball({0.0f, 1.0f, z});
  GameObject& stair = slab({0.0f, 0.0f, z}).gameObject();  // its top face at y 1
  slab({0.0f, 0.0f, z + 2.0f}, "Next");
  frame();
  ASSERT_EQ(b.log, (Log{"begin:Stair"}));  // touching the top face counts
  b.transform().setLocalPosition({0.0f, 3.0f, z});
  frame();
  b.transform().setLocalPosition({0.0f, 0.5f, z + 2.0f});
  frame();
  stair.transform().setLocalPosition({0.0f, 0.0f, z + 2.0f});  // onto the ball from two away
  frame();
  stair.transform().setLocalPosition({0.0f, 0.0f, -z - 1000.0f});
  frame();
  EXPECT_EQ(b.log, (Log{"begin:Stair", "end:Stair", "begin:Next", "begin:Stair", "end:Stair"}));
}

INSTANTIATE_TEST_SUITE_P(Depths, FarAlongTheTrack, ::testing::Values(0.0f, 3000.0f, 250000.0f),
                         [](const auto& info) { return "z" + std::to_string(static_cast<int>(info.param)); });

// ---------------------------------------------------------------- activation

struct Leaving {
  const char* name;
  std::function<void(GameObject& ball, GameObject& box, bool on)> toggle;
};

class ContactsAcrossActivation : public PhysicsTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(ContactsAcrossActivation, LeavingEndsSilentlyAndComingBackInsideBeginsAgain) {
  ContactLog& b = ball({0.0f, 0.0f, 0.0f});
  ContactLog& s = slab({0.0f, 0.0f, 0.0f});
  frame();
  GetParam().toggle(b.gameObject(), s.gameObject(), false);
  frame();
  frame();
  EXPECT_EQ(b.log, (Log{"begin:Stair"}));
  EXPECT_EQ(s.log, (Log{"begin:Ball"}));

  GetParam().toggle(b.gameObject(), s.gameObject(), true);
  frame();
  b.transform().setLocalPosition({0.0f, 0.0f, 1.0f});
  frame();
  EXPECT_EQ(b.log, (Log{"begin:Stair", "begin:Stair", "end:Stair"}));
  EXPECT_EQ(s.log, (Log{"begin:Ball", "begin:Ball", "end:Ball"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactsAcrossActivation,
    ::testing::Values(Leaving{"TriggerDeactivated", [](GameObject& ball, GameObject&, bool on) { ball.SetActive(on); }},
                      Leaving{"OtherDeactivated", [](GameObject&, GameObject& box, bool on) { box.SetActive(on); }},
                      Leaving{"TriggerColliderDisabled",
                              [](GameObject& ball, GameObject&, bool on) { ball.GetComponent<Collider>()->setEnabled(on); }},
                      Leaving{"DeactivatedAndBackInOneFrame",
                              [](GameObject& ball, GameObject&, bool on) {
                                if (!on) return;  // both halves at once, when turning back on
                                ball.SetActive(false);
                                ball.SetActive(true);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

struct Collection {
  const char* name;
  bool ballCollects;  // the ball's handler deactivates the coin, else the coin's own does
  Log ballHears, coinHears;
};

class CollectedOnContact : public PhysicsTest, public ::testing::WithParamInterface<Collection> {};

TEST_P(CollectedOnContact, ADeactivatedObjectHearsNothingMoreAndNoEnd) {
  // The ball steps over a coin in one frame, so begin and end are due together; the begin
  // handler collects the coin, which then hears nothing more and no end is delivered.
  ContactLog& b = ball({0.0f, 0.0f, -0.5f});
  ContactLog& coin = slab({0.0f, 0.0f, 0.0f}, "Coin");
  auto collect = [&coin](ContactLog&) { coin.gameObject().SetActive(false); };
  (GetParam().ballCollects ? b : coin).onBegin = collect;
  frame();
  b.transform().setLocalPosition({0.0f, 0.0f, 0.5f});
  frame();
  frame();
  EXPECT_EQ(b.log, GetParam().ballHears);
  EXPECT_EQ(coin.log, GetParam().coinHears);
}

INSTANTIATE_TEST_SUITE_P(Collectors, CollectedOnContact,
                         ::testing::Values(Collection{"ByTheBall", true, {"begin:Coin"}, {}},
                                           Collection{"ByItself", false, {"begin:Coin"}, {"begin:Ball"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, PairsWithoutATriggerOrWithinOneObjectRaiseNothing) {
  ContactLog& a = slab({0.0f, 0.0f, 0.0f}, "A");
  ContactLog& b = slab({0.0f, 0.0f, 0.1f}, "B");
  b.gameObject().AddComponent<SphereCollider>(0.5f, true);  // a trigger on B itself
  frame();
  frame();
  EXPECT_EQ(a.log, (Log{"begin:B"}));  // only A with B's trigger
  EXPECT_EQ(b.log, (Log{"begin:A"}));
}

TEST_F(PhysicsTest, ColliderBoundsFollowTheObjectsScale) {
  GameObject& parent = object("Parent", {1.0f, 0.0f, 0.0f});
  parent.transform().setLocalScale(Vec3(2.0f, 1.0f, -3.0f));
  GameObject& child = eng.CreateObject("Child", &parent);
  auto& box = child.AddComponent<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f));
  box.setCenter(Vec3(0.5f, 0.0f, 0.0f));
  auto& sphere = child.AddComponent<SphereCollider>(0.5f);

  const Bounds bb = box.worldBounds();  // centre (2, 0, 0), half size (1, 1, 1.5)
  EXPECT_NEAR(bb.min.x, 1.0f, 1e-5f);
  EXPECT_NEAR(bb.max.x, 3.0f, 1e-5f);
  EXPECT_NEAR(bb.max.y, 1.0f, 1e-5f);
  EXPECT_NEAR(bb.max.z, 1.5f, 1e-5f);
  EXPECT_NEAR(sphere.worldRadius(), 1.5f, 1e-5f);  // the largest axis, sign ignored
}

// ---------------------------------------------------------------- forces

struct Blast {
  float distance;  // of the body from the centre, along +x
  Vec3 expectedVelocity;
};

class ExplosionFalloff : public PhysicsTest, public ::testing::WithParamInterface<Blast> {};

TEST_P(ExplosionFalloff, StrengthFallsLinearlyToZeroAtTheRadius) {
  auto& body = object("Body", {GetParam().distance, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  body.mass = 2.0f;
  body.AddExplosionForce(10.0f, Vec3(0.0f), 4.0f, 0.0f, ForceMode::Impulse);
  EXPECT_NEAR(body.velocity.x, GetParam().expectedVelocity.x, 1e-5f);
  EXPECT_NEAR(body.velocity.y, GetParam().expectedVelocity.y, 1e-5f);
  EXPECT_NEAR(body.velocity.z, 0.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(BodyPlacements, ExplosionFalloff,
                         ::testing::Values(Blast{0.0f, {0.0f, 5.0f, 0.0f}},  // at the centre: straight up
                                           Blast{2.0f, {2.5f, 0.0f, 0.0f}},  // half strength at half radius
                                           Blast{3.0f, {1.25f, 0.0f, 0.0f}}, Blast{4.0f, {0.0f, 0.0f, 0.0f}},
                                           Blast{6.0f, {0.0f, 0.0f, 0.0f}}));

TEST_F(PhysicsTest, ExplosionAsAForceActsForOnePhysicsStep) {
  auto& body = object("Body", {2.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  body.useGravity = false;
  body.mass = 2.0f;
  body.AddExplosionForce(10.0f, Vec3(0.0f), 4.0f);
  eng.physics().Step(0.02f);
  eng.physics().Step(0.02f);
  EXPECT_NEAR(body.velocity.x, 5.0f / 2.0f * 0.02f, 1e-6f);  // (force / mass) * dt, once
}

TEST_F(PhysicsTest, UpwardsModifierTiltsThePushUpButNotItsStrength) {
  auto& body = object("Body", {2.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  body.AddExplosionForce(10.0f, Vec3(0.0f), 4.0f, 2.0f, ForceMode::Impulse);
  const float leg = 5.0f / std::sqrt(2.0f);  // strength by the real distance, aimed from 2 below
  EXPECT_NEAR(body.velocity.x, leg, 1e-5f);
  EXPECT_NEAR(body.velocity.y, leg, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreForcesAndGravity) {
  auto& body = object("Body", {1.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  body.isKinematic = true;
  body.AddExplosionForce(10.0f, Vec3(0.0f), 4.0f, 0.0f, ForceMode::Impulse);
  body.AddExplosionForce(10.0f, Vec3(0.0f), 4.0f);
  body.AddForce(Vec3(0.0f, 5.0f, 0.0f));
  for (int i = 0; i < 10; ++i) eng.physics().Step(0.02f);
  EXPECT_EQ(body.velocity, Vec3(0.0f));
  EXPECT_EQ(body.transform().position(), Vec3(1.0f, 0.0f, 0.0f));
}

TEST_F(PhysicsTest, BlastLoopOverOverlapSphereSkipsCollidersWithoutBodies) {
  GameObject& near = object("Near", {2.4f, 0.0f, 0.0f});  // centre outside, box edge inside
  near.AddComponent<BoxCollider>();
  auto& nearBody = near.AddComponent<Rigidbody>();
  object("Bare", {-1.0f, 0.0f, 0.0f}).AddComponent<BoxCollider>();
  GameObject& far = object("Far", {10.0f, 0.0f, 0.0f});
  far.AddComponent<BoxCollider>();
  far.AddComponent<Rigidbody>();
  GameObject& off = object("Off", {0.0f, 1.0f, 0.0f});
  off.AddComponent<BoxCollider>();
  off.AddComponent<Rigidbody>();
  off.SetActive(false);

  std::vector<std::string> hit;
  for (Collider* c : eng.physics().OverlapSphere(Vec3(0.0f), 2.0f)) {
    hit.push_back(c->gameObject().name());
    if (Rigidbody* rb = c->attachedRigidbody()) rb->AddExplosionForce(10.0f, Vec3(0.0f), 5.0f, 0.0f, ForceMode::Impulse);
  }
  std::sort(hit.begin(), hit.end());
  EXPECT_EQ(hit, (std::vector<std::string>{"Bare", "Near"}));
  EXPECT_GT(nearBody.velocity.x, 0.0f);
}

TEST_F(PhysicsTest, GravityIntegratesSemiImplicitly) {
  auto& body = object("Body", {0.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  auto& floating = object("Floating", {0.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  floating.useGravity = false;
  const float g = -9.81f, dt = 0.02f;

  eng.physics().Step(dt);  // the new velocity moves the body in the same step
  EXPECT_NEAR(body.transform().position().y, g * dt * dt, 1e-6f);

  for (int i = 1; i < 50; ++i) eng.physics().Step(dt);
  EXPECT_NEAR(body.velocity.y, g, 1e-4f);
  EXPECT_NEAR(body.transform().position().y, g * dt * dt * (50.0f * 51.0f / 2.0f), 1e-3f);
  EXPECT_EQ(floating.transform().position(), Vec3(0.0f));
}

TEST_F(PhysicsTest, TheFrameLoopStepsBodiesOnScaledTime) {
  auto& body = object("Body", {0.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>();
  eng.SetTimeScale(0.5f);
  for (int i = 0; i < 10; ++i) frame(0.04f);  // 0.2 s scaled: ten steps of 0.02 s
  EXPECT_NEAR(body.velocity.y, -9.81f * 0.2f, 1e-3f);
}

}  // namespace
