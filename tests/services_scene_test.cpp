// One small scene that uses the engine's services together, as the game does: a button click
// starts a tween that carries a trigger ball through a box and out of the camera's view.
#include "headless_fixture.h"

#include <gtest/gtest.h>

using namespace skystep_test;

namespace {

// Records what happens to the ball.
class BallLog : public engine::Component {
 public:
  std::vector<std::string> events;
  void onContactBegin(engine::Collider& other) override { events.push_back("begin " + other.gameObject().name()); }
  void onContactEnd(engine::Collider& other) override { events.push_back("end " + other.gameObject().name()); }
  void onBecameInvisible() override { events.push_back("invisible"); }
};

TEST_F(HeadlessTest, AClickTweensATriggerThroughABoxAndOutOfView) {
  engine::GameObject& cam = engine.CreateObject("Camera");
  cam.AddComponent<engine::Camera>();
  cam.transform().setLocalPosition({0, 0, -10});  // looks along +z at the origin

  engine::GameObject& box = engine.CreateObject("Box");
  box.AddComponent<engine::BoxCollider>(engine::Vec3(0.2f, 2, 2));
  engine::GameObject& ball = engine.CreateObject("Ball");
  ball.transform().setLocalPosition({-3, 0, 0});
  ball.AddComponent<engine::MeshRenderer>(engine::Shape::Sphere);
  ball.AddComponent<engine::SphereCollider>(0.25f, true);
  auto& log = ball.AddComponent<BallLog>();

  engine::GameObject& canvas = MakeCanvas(engine, "Canvas");
  int clicks = 0;
  engine::GameObject& go = MakeButton(engine, canvas, "Go", &clicks);
  go.GetComponent<engine::Button>()->AddListener([&] { engine.tweens().MoveTo(ball, {60, 0, 0}, 1.0f, engine::Ease::Linear); });

  host.Step(3);
  EXPECT_TRUE(log.events.empty());
  ASSERT_TRUE(host.Click("Canvas/Go"));
  EXPECT_EQ(clicks, 1);
  host.Step(90);
  // 63 units in one second is about a unit a frame: the 0.2-unit box is crossed within one
  // frame, and the contact is still caught.
  EXPECT_EQ(log.events, (std::vector<std::string>{"begin Box", "end Box", "invisible"}));
  EXPECT_NEAR(ball.transform().position().x, 60.0f, 1e-4f);
}

}  // namespace
