// 2D rigid bodies in the world's x/y plane: velocity, gravity and collisions, stepped in the
// engine's physics step. A body moves its object's world x, y and z rotation; the object's z
// stays where the scene put it. 2D bodies meet only 2D colliders, never the 3D trigger world.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

#include <memory>

namespace engine {

enum class BodyType2D {
  Dynamic,    // gravity, velocity and collisions move it
  Kinematic,  // moves by its velocity only; pushes dynamic bodies, nothing pushes it
  Static,     // never moves by itself (a floor); follows its transform when a script moves it
};

// A body enters the 2D world at the first physics step in which it is enabled on an active
// object, where its transform stands then, and leaves it when disabled, deactivated or
// destroyed. A script that moves the transform between steps places the body there.
class Rigidbody2D : public Component {
 public:
  explicit Rigidbody2D(BodyType2D type = BodyType2D::Dynamic) : Component(NoFrames{}), bodyType(type) {}

  BodyType2D bodyType;
  float gravityScale = 1.0f;    // multiplies the world's gravity for this body
  bool freezeRotation = false;  // no turning from collisions

  // Units per second, as of the last physics step (or as last set).
  Vec2 velocity() const { return velocity_; }
  // Replaces the velocity, whatever it was; the next physics step moves the body with it.
  void setVelocity(Vec2 v) {
    velocity_ = v;
    velocitySet_ = true;
  }

 protected:
  void attached() override;
  void detached() override;

 private:
  friend class Physics2D;
  Vec2 velocity_{0.0f};
  bool velocitySet_ = false;  // setVelocity since the last step: the body takes velocity_
};

// A box shape. On an object with a Rigidbody2D (or below one) it moves with that body;
// without one it is a static body of its own.
class BoxCollider2D : public Component {
 public:
  explicit BoxCollider2D(Vec2 size = Vec2(1.0f)) : Component(NoFrames{}), size(size) {}

  Vec2 size;               // local size, times the object's lossy scale
  Vec2 offset{0.0f};       // local centre
  float density = 1.0f;    // mass per square unit
  float friction = 0.4f;   // 0..1
  float bounciness = 0.0f; // 0: no bounce, 1: keeps its speed

 protected:
  void attached() override;
  void detached() override;
};

class Physics2D {
 public:
  Physics2D();
  ~Physics2D();  // not copyable: it owns the simulation

  Vec2 gravity{0.0f, -9.81f};  // units per second squared

  // Internal: driven by the engine's frame loop and the components' registration.
  void Step(float dt);  // places new and moved bodies, simulates dt, writes the transforms back
  void Register(Rigidbody2D* body);
  void Unregister(Rigidbody2D* body);
  void Register(BoxCollider2D* box);
  void Unregister(BoxCollider2D* box);

 private:
  struct World;  // the simulation and the bodies it made for the components
  std::unique_ptr<World> world_;
};

}  // namespace engine
