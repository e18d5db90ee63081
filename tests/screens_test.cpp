// The main menu and the game-over screen, driven as a player drives them (clicks and drags
// by object path): what they restore each time they show, their buttons and sounds, the
// hand hint and the texts they share.
#include "screens_world.h"

#include "gameplay/camera_controller.h"
#include "headless_fixture.h"
#include "screens/button_pop_controller.h"
#include "screens/first_screen_controller.h"
#include "scenes/level_menu_scene.h"
#include "scenes/skin_shop_scene.h"
#include "core/settings_keys.h"

#include <engine/render.h>

#include <functional>
#include <optional>

namespace paths = game::scenes::paths;
namespace keys = game::keys;
using skystep_test::ScreensWorld;

namespace {

using Names = std::vector<std::string>;

engine::Camera& mainCamera(ScreensWorld& w) { return *w.find(paths::Camera)->GetComponent<engine::Camera>(); }
bool shown(ScreensWorld& w, const char* path) { return w.find(path)->activeSelf(); }

}  // namespace

// ---------------------------------------------------------------- the menu

TEST(MenuTest, ShowingTheMenuRestoresTheStoredChoices) {
  struct Case {
    const char* name;
    std::optional<std::string> sound, look;
    std::optional<int> best, gems;
    float volume;
    bool audibleButtons;  // the "on" button shown, the "off" one hidden
    const char *bestText, *gemsText;  // "0" and "250" are the labels as built
    bool night;
  };
  const Case cases[] = {
      {"nothing stored", {}, {}, {}, {}, 1.0f, true, "0", "250", false},
      {"sound on, night", "On", "Night", 57, 12, 1.0f, true, "57", "12", true},
      {"sound off, morning", "Off", "Morning", {}, 3, 0.0f, false, "0", "3", false},
      {"any other text mutes and means day", "on", "Dusk", 8, {}, 0.0f, false, "8", "250", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensWorld w;
    if (c.sound) w.settings.SetString(keys::Sound, *c.sound);
    if (c.look) w.settings.SetString(keys::EnvironmentMode, *c.look);
    if (c.best) w.settings.SetInt(keys::HighScore, *c.best);
    if (c.gems) w.settings.SetInt(keys::Gems, *c.gems);
    w.start();

    EXPECT_FALSE(shown(w, paths::SettingsPanel));  // the drawer starts closed
    EXPECT_FLOAT_EQ(w.engine.audio().ListenerVolume(), c.volume);
    EXPECT_EQ(shown(w, paths::MusicOn), c.audibleButtons);
    EXPECT_EQ(shown(w, paths::MusicOff), !c.audibleButtons);
    EXPECT_EQ(w.text(paths::MenuBest), c.bestText);
    EXPECT_EQ(w.text(paths::MenuGems), c.gemsText);
    EXPECT_EQ(shown(w, paths::DayButton), c.night);  // the night look offers the way back to day
    EXPECT_EQ(shown(w, paths::NightButton), !c.night);
    EXPECT_EQ(mainCamera(w).clearFlags, c.night ? engine::ClearMode::Skybox : engine::ClearMode::SolidColor);
  }
}

TEST(MenuTest, TheSettingsButtonOpensAndClosesTheDrawerWithAClick) {
  ScreensWorld w;
  w.start();
  for (bool open : {true, false, true}) {
    const std::size_t before = w.playCount();
    ASSERT_TRUE(w.host.Click(paths::SettingsButton));
    EXPECT_EQ(shown(w, paths::SettingsPanel), open);
    EXPECT_EQ(w.playedSince(before), Names{"ButtonClick"});
  }
}

// Both screens have the same switch: muting makes no click (it would not be heard);
// restoring clicks in the very frame the volume returns to 1.
TEST(SoundSwitchTest, MutingIsSilentAndRestoringClicksInTheSameFrame) {
  struct Screen {
    const char* name;
    const char *on, *off;
    std::function<void(ScreensWorld&)> show;
  };
  const Screen screens[] = {
      {"menu", paths::MusicOn, paths::MusicOff, [](ScreensWorld& w) { ASSERT_TRUE(w.host.Click(paths::SettingsButton)); }},
      {"game over", paths::OverSoundOn, paths::OverSoundOff,
       [](ScreensWorld& w) {
         ASSERT_TRUE(w.host.Click(paths::PlayButton));
         ASSERT_TRUE(w.steerOutOfView());
         ASSERT_TRUE(w.host.RunUntil([&] { return w.active(paths::Restart); }, 200));  // past the game-over sound
       }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.name);
    ScreensWorld w;
    w.start();
    s.show(w);
    ASSERT_TRUE(w.active(s.on));

    std::size_t before = w.playCount();
    ASSERT_TRUE(w.host.Click(s.on));
    EXPECT_EQ(w.playedSince(before), Names{});
    EXPECT_FLOAT_EQ(w.engine.audio().ListenerVolume(), 0.0f);
    EXPECT_EQ(w.settings.GetString(keys::Sound), "Off");
    EXPECT_FALSE(w.active(s.on));
    ASSERT_TRUE(w.active(s.off));

    before = w.playCount();
    ASSERT_TRUE(w.host.Click(s.off));
    ASSERT_EQ(w.playedSince(before), Names{"ButtonClick"});
    const engine::PlayRecord& click = w.engine.audio().plays().back();
    EXPECT_EQ(click.frame, w.engine.time().frameCount);  // the click's frame is the one just run
    EXPECT_FLOAT_EQ(click.volume, 0.0f);  // started a moment before the volume came back
    EXPECT_FLOAT_EQ(w.engine.audio().ListenerVolume(), 1.0f);
    EXPECT_EQ(w.settings.GetString(keys::Sound), "On");
    EXPECT_TRUE(w.active(s.on));
    EXPECT_FALSE(w.active(s.off));
  }
}

// Each door loads its scene, which replaces the menu; the doors make no click of their own.
TEST(MenuTest, TheDoorsOpenTheirScenesWithoutAClick) {
  struct Door {
    const char* button;
    int scene;
    const char* landmark;  // an object only the opened scene has
  };
  const Door doors[] = {
      {paths::LevelsButton, game::scenes::kLevelMenuScene, game::scenes::level_menu_paths::Menu},
      {paths::ShopButton, game::scenes::kSkinShopScene, game::scenes::skin_shop_paths::Shop},
  };
  for (const Door& d : doors) {
    SCOPED_TRACE(d.button);
    ScreensWorld w;
    w.start();
    const std::size_t before = w.playCount();
    ASSERT_TRUE(w.host.Click(d.button));
    w.host.Step(1);
    EXPECT_EQ(w.engine.activeSceneIndex(), d.scene);
    EXPECT_TRUE(w.active(d.landmark));
    EXPECT_EQ(w.find(paths::StartScreen), nullptr);
    EXPECT_EQ(w.playedSince(before), Names{});
  }
}

TEST(MenuTest, TheHandSlidesToItsMarkerInHalfASecondThenTheMarkersTradePlaces) {
  ScreensWorld w;
  w.start();
  engine::GameObject& hand = *w.find(paths::Hand);
  engine::GameObject& start = *w.find(paths::HandStart);
  engine::GameObject& end = *w.find(paths::HandEnd);
  const engine::Vec3 onCanvas = end.transform().localPosition();
  end.transform().setLocalPosition({onCanvas.x, onCanvas.y, 7.0f});  // a marker off the canvas plane: the trade flattens it
  const auto& menu = *w.find(paths::StartScreen)->GetComponent<game::FirstScreenController>();
  EXPECT_EQ(menu.left, start.transform().position());  // the hand set off from the start marker
  EXPECT_EQ(hand.transform().position().y, start.transform().position().y);

  // Every frame asks for the same move; were the request not ignored, the eased move would
  // start over each frame and never arrive in 0.5 s (32 frames, counted from the first).
  ASSERT_TRUE(w.host.RunUntil([&] { return hand.transform().position().x == end.transform().position().x; }, 100));
  EXPECT_EQ(w.engine.time().frameCount, 32u);
  EXPECT_EQ(hand.transform().position().z, 0.0f);  // the hand keeps its own z

  const engine::Vec3 handAt = hand.transform().position();
  const engine::Vec3 startWas = start.transform().position(), endWas = end.transform().position();
  w.host.Step(1);
  EXPECT_EQ(hand.transform().position(), handAt);  // rests in the frame of the trade
  EXPECT_EQ(end.transform().position(), startWas);
  EXPECT_EQ(start.transform().position(), engine::Vec3(endWas.x, endWas.y, 0.0f));

  w.host.Step(1);
  EXPECT_LT(hand.transform().position().x, handAt.x);  // on its way back
  ASSERT_TRUE(w.host.RunUntil([&] { return hand.transform().position().x == end.transform().position().x; }, 100));
  EXPECT_EQ(hand.transform().position().x, startWas.x);
}

// ---------------------------------------------------------------- the game-over screen

TEST(GameOverTest, TheLabelsShowTheRunsScoreAndTheStoredBestAndBalance) {
  struct Case {
    const char* name;
    std::optional<int> best, gems;
    int landingsFirst;  // score at least this before steering off
    const char *bestText, *gemsText;  // null: not checked
  };
  const Case cases[] = {
      {"fresh store, no points", {}, {}, 0, "0", "0"},  // absent means 0, not the run's 250
      {"stored best and balance", 57, 12, 0, "57", "12"},
      {"a scoring first run sets the best", {}, {}, 3, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensWorld w;
    if (c.best) w.settings.SetInt(keys::HighScore, *c.best);
    if (c.gems) w.settings.SetInt(keys::Gems, *c.gems);
    w.start();
    ASSERT_TRUE(w.host.Click(paths::PlayButton));
    if (c.landingsFirst > 0) {
      w.clearObstacles = true;
      ASSERT_TRUE(w.host.RunUntil([&] { return w.run().currentScore >= c.landingsFirst; }, 2000));
    }
    ASSERT_TRUE(w.steerOutOfView());
    if (c.landingsFirst == 0) {
      ASSERT_EQ(w.run().currentScore, 0);
    }

    EXPECT_EQ(w.text(paths::OverScore), std::to_string(w.run().currentScore));
    EXPECT_EQ(w.text(paths::OverBest), c.bestText ? c.bestText : std::to_string(w.run().currentScore));
    if (c.gemsText) {
      EXPECT_EQ(w.text(paths::OverGems), c.gemsText);
    }
  }
}

TEST(GameOverTest, AfterOneSecondTheSoundPlaysAndRestartAppearsThenRebuildsTheScene) {
  ScreensWorld w;
  w.start();
  ASSERT_TRUE(w.host.Click(paths::PlayButton));
  ASSERT_TRUE(w.steerOutOfView());
  const std::size_t before = w.playCount();
  const std::uint64_t oneSecondLater = w.gameOverFrame + 64;
  ASSERT_LT(w.engine.time().frameCount, oneSecondLater - 1);
  w.host.Step(static_cast<int>(oneSecondLater - 1 - w.engine.time().frameCount));
  EXPECT_FALSE(shown(w, paths::Restart));
  EXPECT_EQ(w.playedSince(before), Names{});
  w.host.Step(1);
  EXPECT_TRUE(shown(w, paths::Restart));
  EXPECT_EQ(w.playedSince(before), Names{"GameOver"});

  w.host.Step(3 * 64);  // the shake, the buttons' growth and the camera's levelling are over
  EXPECT_EQ(w.find(paths::Restart)->transform().localScale(), engine::Vec3(1.0f));
  for (const char* grown : {paths::OverShare, paths::OverSoundOn, paths::OverSoundOff})
    EXPECT_EQ(w.find(grown)->transform().localScale(), engine::Vec3(1.0f)) << grown;
  EXPECT_EQ(w.find(paths::Camera)->transform().localEulerAngles(), engine::Vec3(0.0f));

  engine::GameObject* oldMenu = w.find(paths::StartScreen);
  const std::size_t beforeRestart = w.playCount();
  ASSERT_TRUE(w.host.Click(paths::Restart));
  EXPECT_EQ(w.playedSince(beforeRestart), Names{"ButtonClick"});
  EXPECT_NE(w.find(paths::StartScreen), oldMenu);
  EXPECT_TRUE(w.active(paths::StartScreen));
  EXPECT_FALSE(w.active(paths::GameOver));
}

TEST(GameOverTest, TheStoredSoundChoiceDecidesWhetherTheGameOverSoundIsHeard) {
  const struct {
    const char* sound;
    float volume;
  } cases[] = {{"On", 1.0f}, {"Off", 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sound);
    ScreensWorld w;
    w.settings.SetString(keys::Sound, c.sound);
    w.start();
    ASSERT_TRUE(w.host.Click(paths::PlayButton));
    ASSERT_TRUE(w.steerOutOfView());
    EXPECT_EQ(shown(w, paths::OverSoundOn), c.volume > 0.0f);
    EXPECT_EQ(shown(w, paths::OverSoundOff), c.volume == 0.0f);
    ASSERT_TRUE(w.host.RunUntil([&] { return shown(w, paths::Restart); }, 100));
    const engine::PlayRecord& last = w.engine.audio().plays().back();
    EXPECT_EQ(last.clip, "GameOver");
    EXPECT_FLOAT_EQ(last.volume, c.volume);
  }
}

// ---------------------------------------------------------------- sharing

// Both share buttons: every press opens the share sheet with its screen's text and clicks.
// The menu invites with the store link; the game over shares the best score as it stood
// when the screen started (a best stored later does not change it).
TEST(ShareTest, EachShareButtonSharesItsScreensTextWithTheStoreLink) {
  const auto openDrawer = [](ScreensWorld& w) { ASSERT_TRUE(w.host.Click(paths::SettingsButton)); };
  const auto endARun = [](ScreensWorld& w) {
    ASSERT_TRUE(w.host.Click(paths::PlayButton));
    ASSERT_TRUE(w.steerOutOfView());
    ASSERT_EQ(w.run().currentScore, 0);
    w.host.Step(1);  // the screen's first frame writes the text
    w.settings.SetInt(keys::HighScore, 99);
  };
  const struct {
    const char* name;
    std::optional<std::string> link;
    std::optional<int> best;
    std::function<void(ScreensWorld&)> reach;
    const char* button;
    const char* expected;
  } cases[] = {
      {"menu, the default link", {}, {}, openDrawer, paths::MenuShare, "Android:-  https://skystep.example/download"},
      {"menu, a configured link", "https://example.test/s?id=7", {}, openDrawer, paths::MenuShare,
       "Android:-  https://example.test/s?id=7"},
      {"game over, no best stored", "https://example.test/get", {}, endARun, paths::OverShare,
       "Hurray!! My Best Score is 0\nDownlaod Game from here:-  https://example.test/get"},
      {"game over, a best of 57", "https://example.test/get", 57, endARun, paths::OverShare,
       "Hurray!! My Best Score is 57\nDownlaod Game from here:-  https://example.test/get"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::GameOptions options;
    if (c.link) options.storeLink = *c.link;
    ScreensWorld w(nullptr, skystep_test::kExactFrame, {}, options);
    if (c.best) w.settings.SetInt(keys::HighScore, *c.best);
    w.start();
    c.reach(w);
    if (testing::Test::HasFatalFailure()) return;
    const std::size_t before = w.playCount();
    ASSERT_TRUE(w.host.Click(c.button));
    ASSERT_TRUE(w.host.Click(c.button));
    EXPECT_EQ(w.share.opened, Names(2, c.expected));
    EXPECT_EQ(w.playedSince(before), Names(2, "ButtonClick"));
  }
}

// ---------------------------------------------------------------- press feedback

// A button shrinks to 0.95 while pressed and is back at 1 once released, however the press
// ends: released on it, a tap too quick for the shrink to finish, or dragged off it.
TEST(ButtonPopTest, APressedButtonShrinksAndEveryReleaseRestoresIt) {
  using Host = platform::headless::HeadlessHost;
  using Pop = game::ButtonPopController;
  struct Case {
    const char* name;
    std::function<void(Host&)> press;
    float scale;
    int clicks;
  };
  const Case cases[] = {
      {"held", [](Host& h) { h.Press("Canvas/Button"); }, Pop::kPressedScale, 0},
      {"released on it",
       [](Host& h) {
         h.Press("Canvas/Button");
         h.Step(10);
         h.Release();
       },
       1.0f, 1},
      {"a quick tap", [](Host& h) { h.Click("Canvas/Button"); }, 1.0f, 1},
      {"dragged off", [](Host& h) { h.Drag(*h.ScreenCentre("Canvas/Button"), {1000, 100}, 4); }, 1.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    skystep_test::HeadlessWorld w;
    int clicks = 0;
    engine::GameObject& button = skystep_test::MakeButton(w.engine, skystep_test::MakeCanvas(w.engine, "Canvas"), "Button", &clicks);
    button.AddComponent<Pop>();
    w.host.Step(1);
    c.press(w.host);
    w.host.Step(10);  // longer than the 0.1 s the shrink and the growth take
    EXPECT_FLOAT_EQ(button.transform().localScale().x, c.scale);
    EXPECT_EQ(button.transform().localScale(), engine::Vec3(button.transform().localScale().x));
    EXPECT_EQ(clicks, c.clicks);
  }
}
