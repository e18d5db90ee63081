// The launch scene: the camera pulls back from the splash art for 100 frame times, the art
// spins once the camera is far enough, the main scene loads the frame after the camera
// arrives, and the survivors the splash creates are the ones every later scene uses.
#include "screens_world.h"

#include "ads/ad_manager.h"
#include "scenes/splash_scene.h"
#include "core/sound_manager.h"

#include <engine/render.h>

namespace splash = game::scenes::splash_paths;
using engine::Vec3;
using skystep_test::ScreensWorld;

namespace {

// Looked up afresh on every call, never held across a frame: should the main scene load too
// early, a test reports it instead of reading a destroyed object.
float cameraZ(ScreensWorld& w) {
  engine::GameObject* camera = w.find(splash::Camera);
  EXPECT_NE(camera, nullptr) << "the splash scene is gone";
  return camera ? camera->transform().position().z : 0.0f;
}

template <class T>
std::vector<T*> everyLive(const engine::Engine& e) {
  std::vector<T*> found;
  for (auto& o : e.objects())
    if (auto* c = o->GetComponent<T>(); c && !o->destroyed()) found.push_back(c);
  return found;
}

}  // namespace

TEST(SplashTest, TheCameraPullsBackForAHundredFrameTimesThenTheMainSceneLoadsTheNextFrame) {
  const struct {
    float frameTime;
    int arrival;  // the frame in which the camera reaches -80
  } cases[] = {{1.0f / 64, 100}, {1.0f / 32, 100}, {0.0f, 1}};  // a frame time of 0: at once
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frameTime);
    ScreensWorld w(nullptr, c.frameTime);
    w.host.Start(game::scenes::kSplashScene);
    EXPECT_EQ(w.find(splash::Camera)->transform().position(), Vec3(0.0f));
    for (int frame = 1; frame < c.arrival; ++frame) {
      w.host.Step(1);
      ASSERT_GT(cameraZ(w), -80.0f) << "frame " << frame;
    }
    w.host.Step(1);
    EXPECT_EQ(cameraZ(w), -80.0f);
    EXPECT_EQ(w.engine.activeSceneIndex(), game::scenes::kSplashScene);
    w.host.Step(1);
    EXPECT_EQ(w.engine.activeSceneIndex(), game::scenes::kMainScene);
    EXPECT_EQ(w.find(splash::Art), nullptr);
    EXPECT_TRUE(w.active(game::scenes::paths::StartScreen));
  }
}

TEST(SplashTest, TheArtSpinsHalfATurnASecondOnlyWhileTheCameraIsFiftyUnitsBackOrMore) {
  ScreensWorld w;
  w.host.Start(game::scenes::kSplashScene);
  int spinning = 0;
  for (int frame = 1; frame <= 100; ++frame) {
    const float zBefore = cameraZ(w), angleBefore = w.find(splash::Art)->transform().localEulerAngles().z;
    w.host.Step(1);
    engine::GameObject* artObject = w.find(splash::Art);
    ASSERT_NE(artObject, nullptr) << "the splash scene is gone at frame " << frame;
    const engine::Transform& art = artObject->transform();
    const float turned = art.localEulerAngles().z - angleBefore;
    if (zBefore <= -50.0f) {
      EXPECT_FLOAT_EQ(turned, 180.0f * skystep_test::kExactFrame) << "frame " << frame;
      ++spinning;
    } else {
      EXPECT_EQ(turned, 0.0f) << "frame " << frame;
    }
    EXPECT_EQ(art.localEulerAngles().x, 0.0f);  // about its own z only
    EXPECT_EQ(art.localEulerAngles().y, 0.0f);
  }
  EXPECT_GT(spinning, 0);
  EXPECT_LT(spinning, 100);  // not from the start
}

TEST(SplashTest, TheArtFacesTheCameraAndShrinksAsItPullsBack) {
  ScreensWorld w;
  w.host.Start(game::scenes::kSplashScene);
  const auto& logo = *w.find(splash::Logo)->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(logo.shape, engine::Shape::Quad);
  EXPECT_EQ(logo.effectiveMaterial().mainTexture, "Splash_Logo");
  EXPECT_NE(w.engine.assets().FindTexture("Splash_Logo"), nullptr);
  EXPECT_EQ(w.find(splash::Name)->GetComponent<engine::TextMesh>()->text, "SKYSTEP");

  // The logo's width on the 1080-pixel-wide portrait screen.
  // Looked up on every call: the objects of the frame before may be gone.
  auto widthOnScreen = [&] {
    engine::GameObject* cameraObject = w.find(splash::Camera);
    engine::GameObject* logoObject = w.find(splash::Logo);
    EXPECT_TRUE(cameraObject && logoObject) << "the splash scene is gone";
    if (!cameraObject || !logoObject) return 0.0f;
    const auto& camera = *cameraObject->GetComponent<engine::Camera>();
    const engine::Bounds b = logoObject->GetComponent<engine::MeshRenderer>()->worldBounds();
    const Vec3 left = camera.WorldToScreenPoint(Vec3(b.min.x, b.center().y, b.center().z), 1080, 1920);
    const Vec3 right = camera.WorldToScreenPoint(Vec3(b.max.x, b.center().y, b.center().z), 1080, 1920);
    EXPECT_GT(left.z, 0.0f);  // in front of the camera
    return right.x - left.x;
  };
  const float near = widthOnScreen();
  EXPECT_GT(near, 0.5f * 1080);
  EXPECT_LT(near, 1080.0f);
  w.host.Step(100);
  ASSERT_EQ(cameraZ(w), -80.0f);
  const float far = widthOnScreen();
  EXPECT_GT(far, 0.0f);
  EXPECT_LT(far, near / 5);
}

TEST(SplashTest, TheSurvivorsItCreatesAreTheOnesTheMainSceneUses) {
  ScreensWorld w(nullptr, 0.0f);
  w.host.Start(game::scenes::kSplashScene);
  const auto sounds = everyLive<game::SoundManager>(w.engine);
  const auto ads = everyLive<game::AdManager>(w.engine);
  ASSERT_EQ(sounds.size(), 1u);
  ASSERT_EQ(ads.size(), 1u);
  w.host.Step(2);
  ASSERT_EQ(w.engine.activeSceneIndex(), game::scenes::kMainScene);
  EXPECT_EQ(everyLive<game::SoundManager>(w.engine), sounds);
  EXPECT_EQ(everyLive<game::AdManager>(w.engine), ads);
}
