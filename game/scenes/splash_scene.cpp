#include "scenes/splash_scene.h"

#include "scenes/assets/splash.h"
#include "scenes/survivors.h"
#include "core/palette.h"
#include "screens/splash_manager.h"

#include <engine/render.h>

#include <memory>

namespace game::scenes {

namespace {

constexpr float kLogoSize = 4.6f;                      // world units, square
constexpr float kNameSize = 0.8f;                      // world height of the name

engine::GameObject& buildCamera(engine::Engine& e) {
  engine::GameObject& obj = e.CreateObject(splash_paths::Camera);
  auto& camera = obj.AddComponent<engine::Camera>();
  camera.fieldOfView = 60.0f;
  camera.farPlane = 200.0f;  // the art stays in view at the end of the pull-back (90 away)
  camera.clearFlags = engine::ClearMode::SolidColor;
  camera.backgroundColor = palette::MenuBackdrop;  // the badge's white rim stands out
  camera.fog = false;  // the art recedes to 90 units: it shrinks, it must not fade
  return obj;
}

// The art: the logo quad (it faces -z, so a camera looking along +z sees it upright) and
// the game's name below it, under one root that spins.
engine::GameObject& buildArt(engine::Engine& e) {
  engine::GameObject& art = e.CreateObject(splash_paths::Art);
  art.transform().setLocalPosition(engine::Vec3(0.0f, 0.0f, kSplashArtZ));

  engine::GameObject& logo = e.CreateObject("Logo", &art);
  logo.transform().setLocalPosition(engine::Vec3(0.0f, 0.6f, 0.0f));
  logo.transform().setLocalScale(engine::Vec3(kLogoSize, kLogoSize, 1.0f));
  // Alpha just under opaque puts the quad in the blended pass, so the badge's transparent
  // corners show the backdrop instead of black.
  auto material = std::make_shared<engine::Material>(engine::Material{{255, 255, 255, 254}, assets::kSplashLogo, true});
  logo.AddComponent<engine::MeshRenderer>(engine::Shape::Quad, std::move(material));

  engine::GameObject& name = e.CreateObject("Name", &art);
  name.transform().setLocalPosition(engine::Vec3(0.0f, 0.6f - kLogoSize * 0.5f - 0.8f, 0.0f));
  // The name lies in the art's plane, so it spins with the logo as one badge.
  name.AddComponent<engine::TextMesh>("SKYSTEP", palette::TextLight, kNameSize).faceCamera = false;
  return art;
}

}  // namespace

void BuildSplashScene(engine::Engine& e, const GameOptions& options) {
  EnsureSurvivors(e, options);
  engine::GameObject& camera = buildCamera(e);
  buildArt(e).AddComponent<SplashManager>()._camera = &camera;
}

}  // namespace game::scenes
