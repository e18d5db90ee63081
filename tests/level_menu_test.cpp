// The level menu, driven as a player drives it (clicks by object path): what a level button
// stores and loads, the crowns of completed levels, the balance and the way back.
#include "screens_world.h"

#include "challenge/challenge_game_controller.h"
#include "challenge/level_menu_panel.h"
#include "challenge/level_selection.h"
#include "scenes/levels.h"
#include "scenes/level_menu_scene.h"
#include "core/scene_index.h"
#include "core/settings_keys.h"

#include <optional>
#include <string>
#include <vector>

namespace keys = game::keys;
namespace levels = game::levels;
namespace menu_paths = game::scenes::level_menu_paths;
using game::LevelSelection;
using skystep_test::ScreensWorld;

namespace {

using Names = std::vector<std::string>;

// Opens the level menu in a fresh launch: no level chosen yet.
void openMenu(ScreensWorld& w) {
  LevelSelection::gameTypeName.reset();
  w.host.Start(game::scenes::kLevelMenuScene);
  w.host.Step(2);
}

// Back on the level menu, as the winner screen brings the player after a run.
void revisit(ScreensWorld& w) {
  w.engine.LoadScene(game::scenes::kLevelMenuScene);
  w.host.Step(2);
  ASSERT_EQ(w.engine.activeSceneIndex(), game::scenes::kLevelMenuScene);
}

// The level length the loaded challenge scene's controller took up (-1: no such run).
template <game::Mode M>
int runLength() {
  auto* run = game::ModeTypes<M>::Controller::_instance;
  return run ? run->numberOfStairFordifferentLeve : -1;
}

bool crownShown(ScreensWorld& w, std::string_view mode, int number) {
  return w.active(levels::LevelCrownPath(mode, number));
}

}  // namespace

// Every level of every mode has its numbered button, crown hidden while nothing is stored,
// and each level of a mode is longer than the one before; a section is titled as the mode's
// start card is.
TEST(LevelMenuTest, EveryModeHasItsSectionOfNumberedLevelsOfRisingLength) {
  ScreensWorld w;
  openMenu(w);
  const Names expected{"COMMON", "REVERSE", "UPSIDE DOWN", "PERFECT BOUNCE"};
  Names titles;
  for (const levels::LevelMode& mode : levels::Modes()) {
    SCOPED_TRACE(std::string(mode.name));
    titles.push_back(w.text(std::string(menu_paths::Menu) + "/" + std::string(mode.name) + "/Title"));
    ASSERT_GE(mode.lengths.size(), 10u);
    int previous = -1;
    for (int n = 1; n <= static_cast<int>(mode.lengths.size()); ++n) {
      SCOPED_TRACE(n);
      ASSERT_TRUE(w.active(levels::LevelButtonPath(mode.name, n)));
      EXPECT_EQ(w.text(levels::LevelLabelPath(mode.name, n)), std::to_string(n));
      EXPECT_FALSE(crownShown(w, mode.name, n));
      const int length = w.find(levels::LevelButtonPath(mode.name, n))->GetComponent<LevelSelection>()->val;
      EXPECT_GT(length, previous);
      previous = length;
    }
  }
  EXPECT_EQ(titles, expected);
}

// A click clicks, stores the level's length, remembers gameType + label (no separator) as
// the level key and loads the mode's scene, whose run takes up the stored length.
TEST(LevelMenuTest, AClickStoresTheLengthFormsTheKeyAndLoadsTheModesScene) {
  using game::Mode;
  struct Case {
    const char* mode;
    int number;
    const char* key;
    int scene;
    int (*length)();  // the loaded run's level length
  };
  const Case cases[] = {
      {"Common", 1, "Common1", 3, runLength<Mode::Common>},
      {"Common", 10, "Common10", 3, runLength<Mode::Common>},
      {"Reverse", 1, "Reverse1", 4, runLength<Mode::Reverse>},
      {"Reverse", 7, "Reverse7", 4, runLength<Mode::Reverse>},
      {"UpsideDown", 1, "UpsideDown1", 5, runLength<Mode::UpsideDown>},
      {"UpsideDown", 10, "UpsideDown10", 5, runLength<Mode::UpsideDown>},
      {"PerfectBounce", 1, "PerfectBounce1", 6, runLength<Mode::PerfectBounce>},
      {"PerfectBounce", 3, "PerfectBounce3", 6, runLength<Mode::PerfectBounce>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ScreensWorld w;
    openMenu(w);
    const levels::LevelMode* mode = levels::FindMode(c.mode);
    ASSERT_NE(mode, nullptr);
    const int length = mode->lengths[static_cast<std::size_t>(c.number - 1)];
    const std::size_t before = w.playCount();

    ASSERT_TRUE(w.host.Click(levels::LevelButtonPath(c.mode, c.number)));
    w.host.Step(1);

    const Names played = w.playedSince(before);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "ButtonClick");
    EXPECT_EQ(w.settings.GetInt(keys::NumberOfStairs), length);
    EXPECT_EQ(LevelSelection::gameTypeName, std::optional<std::string>(c.key));
    EXPECT_EQ(w.engine.activeSceneIndex(), c.scene);
    EXPECT_EQ(c.length(), length);
  }
}

// The key is read at the click: the label's text as it is then, not as it was built.
TEST(LevelMenuTest, TheKeyIsFormedFromTheLabelsTextAtTheClick) {
  ScreensWorld w;
  openMenu(w);
  w.find(levels::LevelLabelPath("Common", 1))->GetComponent<engine::Label>()->setText("2");
  ASSERT_TRUE(w.host.Click(levels::LevelButtonPath("Common", 1)));
  EXPECT_EQ(LevelSelection::gameTypeName, std::optional<std::string>("Common2"));
}

// Crowns come from the stored value under each level key on every visit: exactly "1" is a
// completed level. A win stores "1" under the key of the level played; a failure stores
// nothing, so a level keeps whatever crown it had.
TEST(LevelMenuTest, ACompletedLevelWearsItsCrownOnTheNextVisitAndAFailedOneChangesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;  // under "Reverse2" before the menu opens
    bool won;                            // the run of Reverse level 2 stores "1"
    bool crownBefore, crownAfter;
  };
  const Case cases[] = {
      {"never played, won", {}, true, false, true},
      {"never played, failed", {}, false, false, false},
      {"completed before, failed", "1", false, true, true},
      {"completed before, won again", "1", true, true, true},
      {"not exactly \"1\", failed", "11", false, false, false},
      {"an empty value, won", "", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensWorld w;
    if (c.stored) w.settings.SetString("Reverse2", *c.stored);
    openMenu(w);
    EXPECT_EQ(crownShown(w, "Reverse", 2), c.crownBefore);

    ASSERT_TRUE(w.host.Click(levels::LevelButtonPath("Reverse", 2)));
    if (c.won) w.settings.SetString(*LevelSelection::gameTypeName, "1");  // what reaching the winner stair stores
    revisit(w);

    EXPECT_EQ(crownShown(w, "Reverse", 2), c.crownAfter);
    EXPECT_FALSE(crownShown(w, "Reverse", 1));  // the neighbours keep theirs
    EXPECT_FALSE(crownShown(w, "Reverse", 3));
    EXPECT_FALSE(crownShown(w, "Common", 2));   // same number, another mode: another key
  }
}

// With no balance stored the label keeps its scene text; a stored 0 shows "0". The scene
// text is "0" as well, so the menu's controller is enabled again over another text to tell
// the two apart.
TEST(LevelMenuTest, TheBalanceIsTheStoredDiamondsOrElseTheSceneText) {
  struct Case {
    std::optional<int> gems;
    const char* shown;
  };
  for (const Case& c : {Case{{}, "scene text"}, Case{0, "0"}, Case{1234, "1234"}}) {
    SCOPED_TRACE(c.shown);
    ScreensWorld w;
    if (c.gems) w.settings.SetInt(keys::Gems, *c.gems);
    openMenu(w);
    auto& menu = *w.engine.FindFirstActive<game::LevelCont>();
    menu.diamonBalance->setText("scene text");
    menu.setEnabled(false);
    menu.setEnabled(true);
    EXPECT_EQ(w.text(menu_paths::Gems), c.shown);
  }
}

TEST(LevelMenuTest, BackClicksAndReturnsToTheMainScene) {
  ScreensWorld w;
  openMenu(w);
  const std::size_t before = w.playCount();
  ASSERT_TRUE(w.host.Click(menu_paths::Back));
  w.host.Step(1);
  EXPECT_EQ(w.playedSince(before), Names{"ButtonClick"});
  EXPECT_EQ(w.engine.activeSceneIndex(), game::scenes::kMainScene);
  EXPECT_FALSE(LevelSelection::gameTypeName.has_value());  // no level chosen on the way out
}
