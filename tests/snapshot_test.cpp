// What a snapshot shows a tester: components by their class name (templates too), each
// object's local rotation and scale, the renderers' material, the texts sent to the share
// sheet and the game's cross-scene statics.
#include "game_world.h"

#include "ads/ad_manager.h"
#include "challenge/level_selection.h"
#include "engine/render.h"
#include "headless/snapshot.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>

using nlohmann::json;
using namespace skystep_test;

namespace skystep_probe::inner {
// Sour has the value 1, which is what the expected name of Holder shows.
enum class Flavour { Plain, Sour };
struct Thing {};
// Components with no typeName() of their own: the snapshot falls back on the class name.
template <int N>
class Counter : public engine::Component {};
// Takes a type and an enum value from this namespace, so the prefix has to be removed inside the
// argument list too, not just in front of the class name.
template <class T, Flavour F>
class Holder : public engine::Component {};
}  // namespace skystep_probe::inner

namespace {

// Returns the first object with this path, or null. The pointer refers into the snapshot passed
// in, so callers keep that in a variable for as long as they use the result.
const json* Find(const json& snapshot, const std::string& path) {
  for (const json& o : snapshot["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

class SnapshotTest : public HeadlessTest {};

}  // namespace

TEST_F(SnapshotTest, AComponentIsNamedByItsClassWithoutNamespacesTemplatesIncluded) {
  using namespace skystep_probe::inner;
  engine::GameObject& o = engine.CreateObject("Probe");
  o.AddComponent<Counter<3>>();
  o.AddComponent<Holder<Thing, Flavour::Sour>>();
  const json s = platform::headless::Snapshot(engine);
  const json* probe = Find(s, "Probe");
  // An ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ((*probe)["components"][0]["type"], "Counter<3>");
  // The demangled name writes an enum argument as a cast of its number, hence "(Flavour)1" and not
  // "Sour".
  EXPECT_EQ((*probe)["components"][1]["type"], "Holder<Thing, (Flavour)1>");
}

TEST_F(SnapshotTest, ObjectsShowTheirLocalRotationAndScaleAndRenderersTheirMaterial) {
  engine::GameObject& box = engine.CreateObject("Box");
  box.transform().setLocalEulerAngles(engine::Vec3(10, 20, 30));
  // These values are exact in a float, which matters because the comparison below has no
  // tolerance.
  box.transform().setLocalScale(engine::Vec3(2, 1, 0.5f));
  box.AddComponent<engine::MeshRenderer>(engine::Shape::Box, engine::Color32{10, 20, 30, 255});
  engine::GameObject& ball = engine.CreateObject("Ball");
  auto& dressed = ball.AddComponent<engine::MeshRenderer>(engine::Shape::Sphere, engine::Color32{1, 2, 3, 4});
  dressed.material().mainTexture = "BallSkin7";
  // The override is set beside the material's own colour, not in place of it, so the snapshot must
  // report both: 1, 2, 3, 4 as color and 200, 100, 50, 255 as colorOverride.
  engine::ColorOverride tint;
  tint.SetColor("_Color", engine::Color32{200, 100, 50, 255});
  dressed.SetPropertyBlock(tint);

  const json s = platform::headless::Snapshot(engine);
  const json& b = *Find(s, "Box");
  EXPECT_EQ(b["rotation"], json::array({10.0, 20.0, 30.0}));
  EXPECT_EQ(b["scale"], json::array({2.0, 1.0, 0.5}));
  // Compares the whole object, so a missing or additional field fails too. Without a texture or an
  // override the fields are present and null.
  EXPECT_EQ(b["components"][0],
            (json{{"type", "MeshRenderer"}, {"enabled", true}, {"color", {10, 20, 30, 255}}, {"texture", nullptr},
                  {"colorOverride", nullptr}}));
  const json& d = Find(s, "Ball")->at("components")[0];
  EXPECT_EQ(d["color"], json::array({1, 2, 3, 4}));
  EXPECT_EQ(d["texture"], "BallSkin7");
  EXPECT_EQ(d["colorOverride"], json::array({200, 100, 50, 255}));
}

namespace {

class GameSnapshotTest : public GameTest {
 protected:
  // These statics outlive a single test, so they are set to a known state before the game starts;
  // the first snapshot expects exactly 0 and null.
  GameSnapshotTest() {
    game::AdManager::CounterForShowngAds = 0;
    game::LevelSelection::gameTypeName.reset();
  }
  // The test sets a level key, which must not carry over into whichever test runs next in this
  // process.
  ~GameSnapshotTest() override { game::LevelSelection::gameTypeName.reset(); }
};

}  // namespace

TEST_F(GameSnapshotTest, SharesAreReportedOnceAndTheStaticsFollowThePlayAndTheLevelKey) {
  start();
  json s = platform::headless::Snapshot(engine);
  EXPECT_EQ(s["statics"], (json{{"CounterForShowngAds", 0}, {"LevelSelection.gameTypeName", nullptr}, {"timeScale", 1.0}}));
  EXPECT_EQ(s["shares"], json::array());

  ASSERT_TRUE(host.Click(game::scenes::paths::SettingsButton));
  ASSERT_TRUE(host.Click(game::scenes::paths::MenuShare));
  s = platform::headless::Snapshot(engine);
  ASSERT_EQ(s["shares"].size(), 1u);
  // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
  // rest of the text open.
  EXPECT_EQ(s["shares"][0].get<std::string>().rfind("Android:-  ", 0), 0u) << s["shares"];
  // Taking a snapshot empties the list of shares, which is why the checks above work on the stored
  // copy and do not take another one.
  EXPECT_EQ(platform::headless::Snapshot(engine)["shares"], json::array()) << "each text is reported once";

  ASSERT_TRUE(host.Click(game::scenes::paths::SettingsButton));
  play();
  // Set directly, without going through any screen: the snapshot has to read the static itself.
  game::LevelSelection::gameTypeName = "CommonLevel 3";
  s = platform::headless::Snapshot(engine);
  EXPECT_EQ(s["statics"]["CounterForShowngAds"], 1);
  EXPECT_EQ(s["statics"]["LevelSelection.gameTypeName"], "CommonLevel 3");
}

TEST_F(GameSnapshotTest, EveryComponentOfEverySceneHasAPlainClassName) {
  // Has no place for a colon, angle bracket, parenthesis or space, so a name with a namespace or
  // template arguments fails.
  const std::regex plain("[A-Za-z][A-Za-z0-9_]*");
  bool first = true;
  for (int scene : game::SceneIndices()) {
    SCOPED_TRACE(scene);
    // The host starts only once; later scenes are loaded into the engine that is already running.
    if (first) host.Start(scene);
    else engine.LoadScene(scene);
    first = false;
    // Gives the requested scene frames to run in before it is inspected.
    host.Step(3);
    const json s = platform::headless::Snapshot(engine);
    // Without this check, a load that did not happen would have the previous scene's components
    // examined again and pass.
    ASSERT_EQ(s["scene"], scene);
    for (const json& o : s["objects"])
      for (const json& c : o["components"])
        EXPECT_TRUE(std::regex_match(c["type"].get<std::string>(), plain)) << o["path"] << ": " << c["type"];
  }
}
