#include "scenes/demo_scene.h"

#include "demos/jump_demo.h"
#include "demos/testjump.h"
#include "core/palette.h"
#include "scenes/ui_builder.h"

#include <engine/render.h>

namespace game::scenes {

namespace {

using engine::Vec2;
using engine::Vec3;

// The look: the day sky over a pale checkered ground (the squares show the cube's motion),
// the cube in the accent colour, the 2D box gold on a violet pedestal.
constexpr engine::Color32 kGroundLight{242, 224, 238, 255};
constexpr engine::Color32 kGroundDark{226, 202, 226, 255};
constexpr int kGroundColumns = 8, kGroundRows = 12;  // squares of kGroundSquare units
constexpr float kGroundSquare = 1.5f;
constexpr float kStageZ = 1.0f;  // the cube's line across the view
// The 2D stage stands further back, so the cube slides in front of it rather than into it
// (the two worlds never touch).
constexpr float kTwoDStageZ = 3.0f;

constexpr Vec3 kCubeStart{-0.9f, JumpDemoo::groundY, kStageZ};
constexpr float kCubeSize = 0.8f;  // its centre at the ground height puts it on the plane
constexpr Vec3 kFloorCentre{1.2f, 0.5f, kTwoDStageZ};
constexpr Vec2 kFloorSize{1.4f, 1.0f};  // world units; its top is the 2D box's floor
constexpr Vec3 kBoxStart{1.2f, 4.2f, kTwoDStageZ};
constexpr float kBoxSize = 0.6f;

void buildCamera(engine::Engine& e) {
  engine::GameObject& obj = e.CreateObject(demo_paths::Camera);
  obj.transform().setPosition(Vec3(0.0f, 3.2f, -4.6f));
  obj.transform().setEulerAngles(Vec3(24.0f, 0.0f, 0.0f));  // pitched down onto the stage
  auto& camera = obj.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.farPlane = 60.0f;
  camera.clearFlags = engine::ClearMode::SolidColor;
  camera.backgroundColor = palette::DaySky;
}

// Squares whose tops are at height 0, centred across the view and running away from it.
void buildGround(engine::Engine& e) {
  engine::GameObject& ground = e.CreateObject(demo_paths::Ground);
  const float left = -0.5f * (kGroundColumns - 1) * kGroundSquare;
  const float near = kStageZ - 3.0f * kGroundSquare;
  for (int row = 0; row < kGroundRows; ++row)
    for (int column = 0; column < kGroundColumns; ++column) {
      engine::GameObject& square = e.CreateObject("Square", &ground);
      square.transform().setPosition(Vec3(left + column * kGroundSquare, -0.1f, near + row * kGroundSquare));
      const engine::Color32 colour = (row + column) % 2 ? kGroundDark : kGroundLight;
      square.AddComponent<engine::MeshRenderer>(engine::Shape::Box, colour).localSize =
          Vec3(kGroundSquare, 0.2f, kGroundSquare);
    }
}

void buildCube(engine::Engine& e) {
  engine::GameObject& cube = e.CreateObject(demo_paths::Cube);
  cube.transform().setPosition(kCubeStart);
  cube.AddComponent<engine::MeshRenderer>(engine::Shape::Box, palette::Accent).localSize = Vec3(kCubeSize);
  cube.AddComponent<JumpDemoo>();
}

void buildTwoDStage(engine::Engine& e) {
  engine::GameObject& floor = e.CreateObject(demo_paths::Floor);
  floor.transform().setPosition(kFloorCentre);
  floor.AddComponent<engine::MeshRenderer>(engine::Shape::Box, palette::AccentAlt).localSize = Vec3(kFloorSize, 1.0f);
  floor.AddComponent<engine::Rigidbody2D>(engine::BodyType2D::Static);
  floor.AddComponent<engine::BoxCollider2D>(kFloorSize);

  engine::GameObject& box = e.CreateObject(demo_paths::Box);
  box.transform().setPosition(kBoxStart);
  box.AddComponent<engine::MeshRenderer>(engine::Shape::Box, palette::Gold).localSize = Vec3(kBoxSize);
  box.AddComponent<engine::Rigidbody2D>().freezeRotation = true;  // lands flat, jumps straight
  box.AddComponent<engine::BoxCollider2D>(Vec2(kBoxSize));
  box.AddComponent<testjump>();
}

void buildHint(engine::Engine& e) {
  engine::GameObject& canvas = ui::Canvas(e, "Canvas");
  engine::GameObject& bar = ui::Box(e, canvas, "HintBar", ui::Place{{1000, 120}, {0.5f, 1.0f}, {0, -150}},
                                    palette::PanelDim, 60.0f);
  ui::Text(e, bar, "Hint", ui::Place{{960, 120}, {0.5f, 0.5f}, {0, 0}}, kDemoHint, 44, palette::TextLight);
}

}  // namespace

void BuildDemoScene(engine::Engine& e) {
  buildCamera(e);
  buildGround(e);
  buildCube(e);
  buildTwoDStage(e);
  buildHint(e);
}

}  // namespace game::scenes
