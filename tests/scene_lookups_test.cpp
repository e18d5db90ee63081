// The bot's kept lookups: the engine's hierarchy version moves with every change a lookup by
// path, name or tag depends on, and the kept answers follow it.
#include "autoplay/scene_lookups.h"

#include <engine/engine.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each test gets a fresh engine and an empty set of lookups. The tests ask once so that an answer
// is kept, change the scene, then ask again through the same object, so a stale answer shows up as
// a wrong pointer or list.
class SceneLookupsTest : public ::testing::Test {
 protected:
  void frame() { eng.Frame(1.0f / 60.0f, engine::InputFrame{}); }
  engine::GameObject& stair(const char* name) {
    engine::GameObject& o = eng.CreateObject(name);
    o.setTag("Stair");
    return o;
  }
  engine::MemorySettings settings;
  // Holds a pointer to the settings, so it is declared after them and destroyed before them.
  engine::Engine eng{engine::EngineServices{&settings}};
  game::autoplay::SceneLookups lookups;
};

TEST_F(SceneLookupsTest, TheHierarchyVersionMovesWithWhatLookupsReadAndNotWithActivation) {
  engine::GameObject& a = eng.CreateObject("A");
  engine::GameObject& b = eng.CreateObject("B");
  struct Change {
    const char* name;
    std::function<void()> apply;
    bool moves;
  };
  // The rows run in order on the same two objects: b is renamed and retagged while a child of a,
  // and its destruction comes last because no later row may touch it.
  const Change changes[] = {
      {"Deactivated", [&] { a.SetActive(false); }, false},
      {"Activated", [&] { a.SetActive(true); }, false},
      {"Created", [&] { eng.CreateObject("C"); }, true},
      {"Reparented", [&] { b.SetParent(&a); }, true},
      {"Renamed", [&] { b.setName("Ball"); }, true},
      {"Retagged", [&] { b.setTag("Stair"); }, true},
      {"Destroyed", [&] { eng.Destroy(b); frame(); }, true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    // Read afresh for each row, so a row answers only for its own change; the size of the step is
    // not checked.
    const std::uint64_t before = eng.hierarchyVersion();
    c.apply();
    EXPECT_EQ(eng.hierarchyVersion() != before, c.moves);
  }
}

TEST_F(SceneLookupsTest, KeptAnswersFollowDestructionRenamingAndNewObjects) {
  engine::GameObject& panel = eng.CreateObject("Panel");
  engine::GameObject* button = &eng.CreateObject("Play", &panel);
  ASSERT_EQ(lookups.Find(eng, "Panel/Play"), button);
  button->SetActive(false);
  EXPECT_EQ(lookups.Find(eng, "Panel/Play"), button) << "an inactive object is still found; callers read activation";

  eng.Destroy(*button);
  frame();
  EXPECT_EQ(lookups.Find(eng, "Panel/Play"), nullptr) << "never a destroyed object";
  // The null answer just given must not outlive the creation of a new object at the same path.
  button = &eng.CreateObject("Play", &panel);
  EXPECT_EQ(lookups.Find(eng, "Panel/Play"), button);
  // The new name still begins with "Play", so a match on the prefix alone would fail here.
  button->setName("Played");
  EXPECT_EQ(lookups.Find(eng, "Panel/Play"), nullptr);

  engine::GameObject& first = stair("S1");
  EXPECT_EQ(lookups.Stairs(eng), (std::vector<engine::GameObject*>{&first}));
  engine::GameObject& second = stair("S2");
  engine::GameObject& ball = eng.CreateObject("Ball");
  EXPECT_EQ(lookups.Stairs(eng), (std::vector<engine::GameObject*>{&first, &second}));
  EXPECT_EQ(lookups.Balls(eng), (std::vector<engine::GameObject*>{&ball}));
  // The two stairs drop out for different reasons, the second by gaining a parent and the first by
  // losing its tag, which leaves the list empty.
  second.SetParent(&panel);  // only roots count
  first.setTag("Untagged");
  EXPECT_TRUE(lookups.Stairs(eng).empty());
}

}  // namespace
