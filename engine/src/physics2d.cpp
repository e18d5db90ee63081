// The 2D world behind Rigidbody2D and BoxCollider2D. The simulation is Box2D's; this file is
// the only one that sees it. Each physics step first brings the simulation in line with the
// components (bodies that started or stopped taking part, moved transforms, set
// velocities, changed shapes), then steps it, then writes positions and velocities back.
#include "engine/physics2d.h"

#include "engine/engine.h"
#include "engine/object.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Transforms closer than this to where the world last put them were not moved by a script
// (reading a world position back through a parent rounds).
constexpr float kMovedEpsilon = 1e-4f;
constexpr float kTurnedEpsilonDegrees = 1e-3f;
constexpr float kMinHalfExtent = 0.005f;  // thinner boxes have no area to collide with

bool takesPart(const Component& c) {
  return c.enabled() && c.gameObject().activeInHierarchy() && !c.gameObject().destroyed();
}

b2BodyType toBox2D(BodyType2D t) {
  switch (t) {
    case BodyType2D::Kinematic: return b2_kinematicBody;
    case BodyType2D::Static: return b2_staticBody;
    case BodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

Vec2 planar(const Vec3& v) { return Vec2(v.x, v.y); }
float radians(float degrees) { return degrees * 3.14159265358979f / 180.0f; }
float degrees(float radians) { return radians * 180.0f / 3.14159265358979f; }

// Where a transform stands in the 2D world: x, y and the turn about z (radians).
struct Placement {
  Vec2 position;
  float angle;
};
Placement placementOf(const Transform& t) { return {planar(t.position()), radians(t.eulerAngles().z)}; }

bool samePlace(const Placement& a, const Placement& b) {
  return glm::length(a.position - b.position) < kMovedEpsilon &&
         std::abs(wrapDegrees(degrees(a.angle - b.angle))) < kTurnedEpsilonDegrees;
}

}  // namespace

struct Physics2D::World {
  struct Body {
    Rigidbody2D* component;
    b2Body* body = nullptr;
    Placement placed{};  // where the world last put the transform
  };
  // A box and the fixture made for it, with what the fixture was made from.
  struct Box {
    BoxCollider2D* component;
    b2Body* body = nullptr;       // the body carrying the fixture
    b2Fixture* fixture = nullptr;
    b2Body* ownStatic = nullptr;  // the box's own static body when no Rigidbody2D carries it
    Placement placed{};           // of the own static body
    Vec2 halfExtents{0.0f}, centre{0.0f};
    float density = 0, friction = 0, bounciness = 0;
  };

  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<Body> bodies;
  std::vector<Box> boxes;

  Body* find(const Rigidbody2D* c) {
    for (auto& b : bodies)
      if (b.component == c) return &b;
    return nullptr;
  }

  void dropFixture(Box& box) {
    if (box.fixture) box.body->DestroyFixture(box.fixture);
    box.fixture = nullptr;
    box.body = nullptr;
  }
  void dropOwnStatic(Box& box) {
    if (!box.ownStatic) return;
    if (box.body == box.ownStatic) dropFixture(box);
    world.DestroyBody(box.ownStatic);
    box.ownStatic = nullptr;
  }
  void dropBody(Body& b) {
    if (!b.body) return;
    for (auto& box : boxes)  // the body takes its fixtures with it
      if (box.body == b.body) box.fixture = nullptr, box.body = nullptr;
    world.DestroyBody(b.body);
    b.body = nullptr;
  }

  // ---- before the step: the simulation follows the components ----

  void syncBody(Body& b) {
    Rigidbody2D& rb = *b.component;
    if (!takesPart(rb)) {
      dropBody(b);
      return;
    }
    const Placement now = placementOf(rb.transform());
    if (!b.body) {
      b2BodyDef def;
      def.type = toBox2D(rb.bodyType);
      def.position.Set(now.position.x, now.position.y);
      def.angle = now.angle;
      def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
      b.body = world.CreateBody(&def);
      b.placed = now;
      rb.velocitySet_ = false;  // the new body starts with velocity_ already
    } else if (!samePlace(now, b.placed)) {  // a script moved the object: the body goes there
      b.body->SetTransform(b2Vec2(now.position.x, now.position.y), now.angle);
      b.body->SetAwake(true);
      b.placed = now;
    }
    if (b.body->GetType() != toBox2D(rb.bodyType)) b.body->SetType(toBox2D(rb.bodyType));
    b.body->SetGravityScale(rb.gravityScale);
    b.body->SetFixedRotation(rb.freezeRotation);
    if (std::exchange(rb.velocitySet_, false)) {
      b.body->SetLinearVelocity(b2Vec2(rb.velocity_.x, rb.velocity_.y));
      b.body->SetAwake(true);
    }
  }

  // The body a box belongs to: its object's (or a parent's) Rigidbody2D, none while that
  // does not take part; without a Rigidbody2D, a static body of the box's own.
  b2Body* carrierOf(Box& box) {
    const Rigidbody2D* rb = box.component->gameObject().GetComponentInParent<Rigidbody2D>();
    if (rb) {
      dropOwnStatic(box);
      Body* b = find(rb);
      return b ? b->body : nullptr;
    }
    const Placement now = placementOf(box.component->transform());
    if (!box.ownStatic) {
      b2BodyDef def;
      def.position.Set(now.position.x, now.position.y);
      def.angle = now.angle;
      box.ownStatic = world.CreateBody(&def);
      box.placed = now;
    } else if (!samePlace(now, box.placed)) {
      box.ownStatic->SetTransform(b2Vec2(now.position.x, now.position.y), now.angle);
      box.placed = now;
    }
    return box.ownStatic;
  }

  void syncBox(Box& box) {
    BoxCollider2D& c = *box.component;
    b2Body* carrier = takesPart(c) ? carrierOf(box) : nullptr;
    if (!carrier) {
      dropFixture(box);
      dropOwnStatic(box);
      return;
    }
    const Vec3 scale = c.transform().lossyScale();
    const Vec2 half = glm::abs(c.size * Vec2(scale.x, scale.y)) * 0.5f;
    // The box's centre in the carrier's frame (the box may sit on a child object).
    const Vec3 worldCentre(c.transform().localToWorld() * Vec4(c.offset, 0.0f, 1.0f));
    const b2Vec2 local = carrier->GetLocalPoint(b2Vec2(worldCentre.x, worldCentre.y));
    const Vec2 centre(local.x, local.y);
    const bool same = box.fixture && box.body == carrier && glm::length(half - box.halfExtents) < kMovedEpsilon &&
                      glm::length(centre - box.centre) < kMovedEpsilon && box.density == c.density &&
                      box.friction == c.friction && box.bounciness == c.bounciness;
    if (same) return;
    dropFixture(box);
    if (half.x < kMinHalfExtent || half.y < kMinHalfExtent) return;
    b2PolygonShape shape;
    shape.SetAsBox(half.x, half.y, local, 0.0f);
    b2FixtureDef def;
    def.shape = &shape;
    def.density = c.density;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    box.fixture = carrier->CreateFixture(&def);
    box.body = carrier;
    box.halfExtents = half;
    box.centre = centre;
    box.density = c.density;
    box.friction = c.friction;
    box.bounciness = c.bounciness;
  }

  // ---- after the step: the transforms follow the simulation ----

  void writeBack(Body& b) {
    if (!b.body) return;
    Rigidbody2D& rb = *b.component;
    const b2Vec2 v = b.body->GetLinearVelocity();
    rb.velocity_ = Vec2(v.x, v.y);
    if (b.body->GetType() == b2_staticBody) return;
    const b2Vec2 p = b.body->GetPosition();
    const Placement now{Vec2(p.x, p.y), b.body->GetAngle()};
    if (samePlace(now, b.placed)) return;
    Transform& t = rb.transform();
    t.setPosition(Vec3(p.x, p.y, t.position().z));
    if (std::abs(wrapDegrees(degrees(now.angle - b.placed.angle))) >= kTurnedEpsilonDegrees) {
      const Vec3 e = t.eulerAngles();
      t.setEulerAngles(Vec3(e.x, e.y, degrees(now.angle)));
    }
    b.placed = now;
  }
};

// ---------------------------------------------------------------- components

void Rigidbody2D::attached() { engine().physics2D().Register(this); }
void Rigidbody2D::detached() { engine().physics2D().Unregister(this); }
void BoxCollider2D::attached() { engine().physics2D().Register(this); }
void BoxCollider2D::detached() { engine().physics2D().Unregister(this); }

// ---------------------------------------------------------------- the world

Physics2D::Physics2D() : world_(std::make_unique<World>()) {}
Physics2D::~Physics2D() = default;

namespace {
// Removes the entry made for a component, after `drop` has released what the world made for it.
template <class Entry, class Component, class Drop>
void unregister(std::vector<Entry>& list, const Component* c, Drop drop) {
  auto it = std::find_if(list.begin(), list.end(), [c](const Entry& e) { return e.component == c; });
  if (it == list.end()) return;
  drop(*it);
  list.erase(it);
}
}  // namespace

void Physics2D::Register(Rigidbody2D* body) { world_->bodies.push_back(World::Body{body}); }
void Physics2D::Register(BoxCollider2D* box) { world_->boxes.push_back(World::Box{box}); }

void Physics2D::Unregister(Rigidbody2D* body) {
  unregister(world_->bodies, body, [this](World::Body& b) { world_->dropBody(b); });
}

void Physics2D::Unregister(BoxCollider2D* box) {
  unregister(world_->boxes, box, [this](World::Box& b) {
    world_->dropFixture(b);
    world_->dropOwnStatic(b);
  });
}

void Physics2D::Step(float dt) {
  World& w = *world_;
  if (w.bodies.empty() && w.boxes.empty()) return;
  for (auto& b : w.bodies) w.syncBody(b);
  for (auto& box : w.boxes) w.syncBox(box);
  w.world.SetGravity(b2Vec2(gravity.x, gravity.y));
  w.world.Step(dt, kVelocityIterations, kPositionIterations);
  for (auto& b : w.bodies) w.writeBack(b);
}

}  // namespace engine
