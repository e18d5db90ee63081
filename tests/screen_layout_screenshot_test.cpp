// The screens read at a glance on rendered pixels, at the screen shapes players have: phones
// at 9:16 and 9:20, a 3:4 tablet and a landscape window. The ball and its stair stay in view
// on every start screen, the menu hands over to the HUD without printing one over the other,
// every pill and card holds the largest number, and no element lies over another.
#include "challenge_world.h"
#include "game_world.h"
#include "gl_required.h"

#include "engine/render_list.h"
#include "look/ball_look.h"
#include "scenes/challenge_scene.h"
#include "scenes/level_menu_scene.h"
#include "scenes/main_scene.h"
#include "scenes/skin_shop_scene.h"
#include "core/settings_keys.h"
#include "sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace skystep_test;
using game::Mode;

namespace {

struct Size {
  int w, h;
};
// Half the pixels of 1080×1920, 1080×2400, 1536×2048 and 1920×1080: the shapes are what count.
constexpr Size kSizes[] = {{540, 960}, {540, 1200}, {768, 1024}, {960, 540}};

std::string Named(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

struct Shot {
  Size size{};
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * size.w + x) * 4]; }
  bool differs(const Shot& o, int x, int y, int by) const {
    for (int c = 0; c < 3; ++c)
      if (std::abs(at(x, y)[c] - o.at(x, y)[c]) > by) return true;
    return false;
  }
};

// Renders `frames` frames at the size and keeps the last one.
platform::sdl::OffscreenResult Render(engine::Engine& e, Size size, int frames, Shot& out) {
  out.size = size;
  platform::sdl::FrameHook hook = [size](engine::Engine&, engine::InputFrame& in) {
    in.screenWidth = size.w;
    in.screenHeight = size.h;
  };
  return platform::sdl::RenderFramesOffscreen(e, frames, size.w, size.h, hook, out.rgba);
}

#define RENDER_OR_SKIP(expr)                                                                              \
  do {                                                                                                    \
    const auto rendered_ = (expr);                                                                        \
    if (rendered_ == platform::sdl::OffscreenResult::NoContext) SKYSTEP_SKIP_WITHOUT_GL("no offscreen GL context"); \
    ASSERT_EQ(rendered_, platform::sdl::OffscreenResult::Rendered);                                       \
  } while (false)

// A disc on the screen (pixels, top-left origin).
struct Disc {
  float x, y, r;
};
Disc OnScreen(const engine::Camera& camera, engine::Vec3 centre, float radius, Size s) {
  const engine::Vec3 c = camera.WorldToScreenPoint(centre, s.w, s.h);
  float r = 0.0f;
  for (engine::Vec3 d : {engine::Vec3(radius, 0, 0), engine::Vec3(0, radius, 0)}) {
    const engine::Vec3 p = camera.WorldToScreenPoint(centre + d, s.w, s.h);
    r = std::max(r, std::hypot(p.x - c.x, p.y - c.y));
  }
  return {c.x, c.y, r};
}

// The share of the disc's pixels that the UI changes (0..1), from a frame with the UI and
// one of the same moment without it.
double Covered(const Shot& withUi, const Shot& bare, Disc d, int by = 24) {
  int inside = 0, changed = 0;
  for (int y = static_cast<int>(d.y - d.r); y <= static_cast<int>(d.y + d.r); ++y)
    for (int x = static_cast<int>(d.x - d.r); x <= static_cast<int>(d.x + d.r); ++x) {
      if (std::hypot(x + 0.5f - d.x, y + 0.5f - d.y) > d.r) continue;
      ++inside;
      if (x < 0 || y < 0 || x >= withUi.size.w || y >= withUi.size.h || withUi.differs(bare, x, y, by)) ++changed;
    }
  return inside ? static_cast<double>(changed) / inside : 1.0;
}

// ---- The hero in view ------------------------------------------------------------------

struct StartScreenCase {
  const char* name;
  std::optional<Mode> mode;  // none: the main menu
};
const StartScreenCase kStartScreens[] = {
    {"Menu", std::nullopt},        {"Common", Mode::Common},           {"Reverse", Mode::Reverse},
    {"UpsideDown", Mode::UpsideDown}, {"PerfectBounce", Mode::PerfectBounce}};

class HeroInView : public ::testing::TestWithParam<std::tuple<StartScreenCase, Size>> {};

// The ball and the shadow on the stair it will land on are not drawn over by anything of the
// start screen: they look the same with the screen's UI hidden.
TEST_P(HeroInView, TheBallAndItsStairShowOnTheStartScreen) {
  const auto& [screen, size] = GetParam();
  ChallengeWorld w;  // the main scene too: it registers every scene
  engine::GameObject* player = nullptr;
  const char* cameraPath = nullptr;
  if (screen.mode) {
    w.open(*screen.mode, 3, game::ModePrefix(*screen.mode) + std::string("3"));
    player = w.mode->player();
    cameraPath = game::scenes::challenge_paths::Lens;
  } else {
    w.host.Start(game::scenes::kMainScene);
    w.host.Step(2);
    player = game::GameController::_instance->player;
    cameraPath = game::scenes::paths::Camera;
  }
  ASSERT_NE(player, nullptr);
  Shot withUi, bare;
  RENDER_OR_SKIP(Render(w.engine, size, 3, withUi));
  w.engine.FindByPath("Canvas")->SetActive(false);
  RENDER_OR_SKIP(Render(w.engine, size, 1, bare));

  const auto& camera = *w.engine.FindByPath(cameraPath)->GetComponent<engine::Camera>();
  const auto& look = *player->GetComponent<engine::MeshRenderer>();
  const Disc ball = OnScreen(camera, player->transform().position(), look.localSize.x * 0.5f, size);
  // The stair under the ball: its top and front face, a ball wide.
  const engine::Vec3 base = player->transform().position() - engine::Vec3(0.0f, look.localSize.y * 0.5f + 0.25f, 0.0f);
  const Disc stair = OnScreen(camera, base, look.localSize.x * 0.5f, size);
  EXPECT_LT(Covered(withUi, bare, ball), 0.02) << "ball at " << ball.x << "," << ball.y;
  EXPECT_LT(Covered(withUi, bare, stair), 0.02) << "its stair at " << stair.x << "," << stair.y;
}

INSTANTIATE_TEST_SUITE_P(Screens, HeroInView, ::testing::Combine(::testing::ValuesIn(kStartScreens), ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Named(std::get<1>(info.param));
                         });

// ---- The menu hands over to the HUD ----------------------------------------------------

// How much ink (distance from the bare sky, summed over the channels' largest) a frame holds
// in a rectangle, leaving out the pixels `skip` marks.
double Ink(const Shot& frame, const Shot& sky, engine::Vec4 r, const std::vector<bool>* skip = nullptr) {
  double ink = 0.0;
  const int w = frame.size.w;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(frame.size.h, static_cast<int>(r.y + r.w)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.x + r.z)); ++x) {
      if (skip && (*skip)[static_cast<std::size_t>(y) * w + x]) continue;
      int d = 0;
      for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(frame.at(x, y)[c] - sky.at(x, y)[c]));
      ink += d;
    }
  return ink;
}

// After play is tapped the menu's title rises and fades while the HUD's score comes in where
// the title was: in no frame are the two drawn together at more than full strength between
// them, and the hand-over ends on the HUD alone.
TEST(MenuHandOver, TheScoreComesInAsTheTitleGoes) {
  constexpr Size size{540, 960};
  HeadlessWorld w;
  game::RegisterGame(w.engine);
  w.engine.SetDrawsFrames(true);
  w.host.Start(game::scenes::kMainScene);
  w.host.Step(2);
  Shot menu;
  RENDER_OR_SKIP(Render(w.engine, size, 1, menu));
  namespace paths = game::scenes::paths;
  const engine::Vec4 title = w.engine.ui().ScreenRect(*w.engine.FindByPath(paths::MenuTitle));
  const engine::Vec4 score = w.engine.ui().ScreenRect(*w.engine.FindByPath(paths::HudScore));
  // Where the title is drawn while it rises (160 canvas px, 80 screen px, at this size) and
  // where it meets the score.
  const float left = std::max(title.x, score.x), right = std::min(title.x + title.z, score.x + score.z);
  const engine::Vec4 band{left, title.y - 90.0f, right - left, title.w + 90.0f};
  ASSERT_GT(band.z, 100.0f);
  ASSERT_TRUE(w.host.Click(paths::PlayButton));
  std::vector<Shot> frames(24);  // 0.4 s: the hand-over and a little of the HUD alone
  for (Shot& f : frames) RENDER_OR_SKIP(Render(w.engine, size, 1, f));
  const Shot& hudOnly = frames.back();
  Shot sky;
  w.engine.FindByPath(paths::Canvas)->SetActive(false);
  RENDER_OR_SKIP(Render(w.engine, size, 1, sky));

  // The score's own pixels, from the HUD alone; the title's ink is measured beside them.
  std::vector<bool> scorePixels(static_cast<std::size_t>(size.w) * size.h, false);
  for (int y = 0; y < size.h; ++y)
    for (int x = 0; x < size.w; ++x) scorePixels[static_cast<std::size_t>(y) * size.w + x] = hudOnly.differs(sky, x, y, 24);
  const double fullTitle = Ink(menu, sky, band, &scorePixels), fullScore = Ink(hudOnly, sky, score);
  ASSERT_GT(fullTitle, 0.0);
  ASSERT_GT(fullScore, 0.0);
  std::vector<double> titles, scores;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1) + " of the hand-over");
    const double t = Ink(frames[i], sky, band, &scorePixels) / fullTitle;
    // The score's pixels hold the score and whatever of the title passes over them.
    std::vector<bool> notScore(scorePixels.size());
    for (std::size_t k = 0; k < notScore.size(); ++k) notScore[k] = !scorePixels[k];
    const double s = Ink(frames[i], sky, score, &notScore) / Ink(hudOnly, sky, score, &notScore);
    EXPECT_LE(t + s, 1.25) << "title " << t << ", score " << s;
    titles.push_back(t), scores.push_back(s);
  }
  EXPECT_GT(titles.front(), 0.8);  // it starts from the menu
  EXPECT_LT(scores.front(), 0.2);
  EXPECT_LT(titles[20], 0.02);     // and 0.35 s in the HUD is alone
  EXPECT_GT(scores[20], 0.98);
}

// ---- The largest numbers fit -----------------------------------------------------------

constexpr std::int32_t kLargest = 2147483647;

enum class Where { Menu, Hud, GameOver, LevelMenu, SkinShop };

struct NumberCase {
  const char* name;
  Where where;
  const char* label;  // the number
  const char* box;    // the pill or card that holds it
};

// Opens the screen with every number at its largest: the stored best and balance, the
// run's score and in-memory balance.
void OpenWithLargestNumbers(HeadlessWorld& w, Where where) {
  namespace paths = game::scenes::paths;
  w.settings.SetInt(game::keys::HighScore, kLargest);
  w.settings.SetInt(game::keys::Gems, kLargest);
  game::RegisterGame(w.engine);
  const int scene = where == Where::LevelMenu ? game::scenes::kLevelMenuScene
                    : where == Where::SkinShop ? game::scenes::kSkinShopScene
                                               : game::scenes::kMainScene;
  w.host.Start(scene);
  w.host.Step(3);
  if (where != Where::Hud && where != Where::GameOver) return;
  ASSERT_TRUE(w.host.Click(paths::PlayButton));
  auto& run = *game::GameController::_instance;
  run.numberOfGems = kLargest;
  run.currentScore = kLargest;
  if (where == Where::GameOver) {  // as the run's end switches the panels
    run.gamePlayScr->SetActive(false);
    run.gameOverScr->SetActive(true);
  }
  // The run holds still while the screens' own animations (on unscaled time) settle.
  w.engine.SetTimeScale(0.0f);
  w.host.Step(90);
}

class LargestNumber : public ::testing::TestWithParam<std::tuple<NumberCase, Size>> {};

// The number's own pixels (the frame with its label drawn against the same frame without)
// all lie inside its place in its pill or card.
TEST_P(LargestNumber, StaysInsideItsPillOrCard) {
  const auto& [c, size] = GetParam();
  HeadlessWorld w;
  OpenWithLargestNumbers(w, c.where);
  engine::GameObject* label = w.engine.FindByPath(c.label);
  engine::GameObject* box = w.engine.FindByPath(c.box);
  ASSERT_NE(label, nullptr);
  ASSERT_NE(box, nullptr);
  w.engine.SetTimeScale(0.0f);  // the same picture twice: nothing moves behind the number
  w.host.Step(1);
  Shot with, without;
  RENDER_OR_SKIP(Render(w.engine, size, 2, with));
  ASSERT_EQ(label->GetComponent<engine::Label>()->text(), std::to_string(kLargest));
  label->GetComponent<engine::Label>()->setEnabled(false);
  RENDER_OR_SKIP(Render(w.engine, size, 1, without));

  // Its own rectangle lies in the pill or card, and its pixels in that rectangle (a pixel
  // of ring round the letters aside): clear of the icons and numbers beside it too.
  const engine::Vec4 own = w.engine.ui().ScreenRect(*label), outer = w.engine.ui().ScreenRect(*box);
  EXPECT_GE(own.x, outer.x - 1);
  EXPECT_LE(own.x + own.z, outer.x + outer.z + 1);
  int inside = 0, outside = 0;
  for (int y = 0; y < size.h; ++y)
    for (int x = 0; x < size.w; ++x) {
      if (!with.differs(without, x, y, 6)) continue;
      const bool in = x >= own.x - 2 && x <= own.x + own.z + 2 && y >= outer.y - 1 && y <= outer.y + outer.w + 1;
      ++(in ? inside : outside);
    }
  EXPECT_GT(inside, 100);  // the number is drawn
  EXPECT_EQ(outside, 0);
}

namespace paths = game::scenes::paths;
const NumberCase kNumbers[] = {
    {"MenuBest", Where::Menu, paths::MenuBest, "Canvas/StartScreen/BestCard"},
    {"MenuGems", Where::Menu, paths::MenuGems, "Canvas/StartScreen/GemsCard"},
    {"HudGems", Where::Hud, paths::HudGems, "Canvas/GamePlay/GemsCard"},
    {"OverScore", Where::GameOver, paths::OverScore, paths::OverCard},
    {"OverBest", Where::GameOver, paths::OverBest, paths::OverCard},
    {"OverGems", Where::GameOver, paths::OverGems, paths::OverCard},
    {"LevelMenuGems", Where::LevelMenu, game::scenes::level_menu_paths::Gems, "Canvas/LevelMenu/Balance"},
    {"SkinShopGems", Where::SkinShop, game::scenes::skin_shop_paths::Gems, "Canvas/SkinShop/Balance"},
};

INSTANTIATE_TEST_SUITE_P(Screens, LargestNumber, ::testing::Combine(::testing::ValuesIn(kNumbers), ::testing::ValuesIn(kSizes)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Named(std::get<1>(info.param));
                         });

// ---- Every screen shape ----------------------------------------------------------------

// Opens a screen as a player finds it: a scene, and for the HUD the run just started.
enum class Screen { Menu, Hud, ChallengeStart, LevelMenu, SkinShop };
struct ScreenCase {
  const char* name;
  Screen screen;
};
const ScreenCase kScreens[] = {{"Menu", Screen::Menu},           {"Hud", Screen::Hud},
                               {"ChallengeStart", Screen::ChallengeStart}, {"LevelMenu", Screen::LevelMenu},
                               {"SkinShop", Screen::SkinShop}};

void Open(ChallengeWorld& w, Screen screen) {
  switch (screen) {
    case Screen::ChallengeStart: w.open(Mode::PerfectBounce, 3, "PerfectBounce3"); return;
    case Screen::LevelMenu: w.host.Start(game::scenes::kLevelMenuScene); break;
    case Screen::SkinShop: w.host.Start(game::scenes::kSkinShopScene); break;
    case Screen::Menu:
    case Screen::Hud: w.host.Start(game::scenes::kMainScene); break;
  }
  w.host.Step(3);
  if (screen != Screen::Hud) return;
  ASSERT_TRUE(w.host.Click(game::scenes::paths::PlayButton));
  w.host.Step(30);  // the menu's picture has gone
}

class InTheColumn : public ::testing::TestWithParam<std::tuple<ScreenCase, Size>> {};

// On a landscape window and a tablet every part of the UI lies in the portrait column over
// the staircase, none stuck in the window's far corners.
TEST_P(InTheColumn, EveryPartOfTheUiLiesInThePortraitColumn) {
  const auto& [screen, size] = GetParam();
  ChallengeWorld w;
  Open(w, screen.screen);
  w.engine.SetTimeScale(0.0f);  // the same picture with the UI and without
  w.host.Step(1);
  Shot withUi, bare;
  RENDER_OR_SKIP(Render(w.engine, size, 1, withUi));
  w.engine.FindByPath("Canvas")->SetActive(false);
  RENDER_OR_SKIP(Render(w.engine, size, 1, bare));
  const float column = size.h * 9.0f / 16.0f, left = (size.w - column) * 0.5f;
  int inside = 0, outside = 0;
  for (int y = 0; y < size.h; ++y)
    for (int x = 0; x < size.w; ++x)
      if (withUi.differs(bare, x, y, 6)) ++((x >= left - 1 && x <= left + column + 1) ? inside : outside);
  EXPECT_GT(inside, 1000);
  EXPECT_EQ(outside, 0) << "of " << inside + outside << " UI pixels";
}

INSTANTIATE_TEST_SUITE_P(Screens, InTheColumn,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::Values(Size{960, 540}, Size{768, 1024})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + Named(std::get<1>(info.param));
                         });

// The skin preview's ball is never drawn over by the grid of tiles, on any shape.
class ShopPreview : public ::testing::TestWithParam<Size> {};

TEST_P(ShopPreview, TheTilesLeaveThePreviewBallInView) {
  const Size size = GetParam();
  ChallengeWorld w;
  Open(w, Screen::SkinShop);
  w.engine.SetTimeScale(0.0f);  // the preview holds still: even a faint tile over it counts
  w.host.Step(1);
  Shot withUi, bare;
  RENDER_OR_SKIP(Render(w.engine, size, 1, withUi));
  w.engine.FindByPath("Canvas")->SetActive(false);
  RENDER_OR_SKIP(Render(w.engine, size, 1, bare));
  engine::GameObject* preview = w.engine.FindByPath(game::scenes::skin_shop_paths::Preview);
  ASSERT_NE(preview, nullptr);
  const auto& camera = **std::find_if(w.engine.cameras().begin(), w.engine.cameras().end(),
                                      [](engine::Camera* c) { return c->isActiveAndEnabled(); });
  const float radius = preview->GetComponent<engine::MeshRenderer>()->localSize.x * 0.5f;
  const Disc ball = OnScreen(camera, preview->transform().position(), radius, size);
  EXPECT_LT(Covered(withUi, bare, ball, 6), 0.02) << "preview at " << ball.x << "," << ball.y << " r " << ball.r;
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopPreview, ::testing::ValuesIn(kSizes),
                         [](const auto& info) { return Named(info.param); });

// In a 1280×720 browser window the page shows a 405×720 column: no text the screens draw
// there is smaller than 12 CSS pixels.
TEST(SmallestText, NoScreenDrawsTextUnder12CssPixelsInALandscapeBrowserWindow) {
  constexpr int kW = 405, kH = 720;
  for (const ScreenCase& screen : kScreens) {
    SCOPED_TRACE(screen.name);
    ChallengeWorld w;
    Open(w, screen.screen);
    engine::InputFrame in;
    in.screenWidth = kW, in.screenHeight = kH;
    w.engine.Frame(1.0f / 60.0f, in);
    engine::RenderList list;
    engine::BuildRenderList(w.engine, kW, kH, list);
    int texts = 0;
    for (const auto& item : list.ui) {
      if (item.kind != engine::RenderList::UiKind::Text || item.text.empty() || item.color.a == 0) continue;
      ++texts;
      EXPECT_GE(item.fontSize, 12.0f) << '"' << item.text << '"';
    }
    EXPECT_GE(texts, 2);
  }
}

// The open settings tray covers neither the diamond pill nor the title, on any shape.
class SettingsTray : public ::testing::TestWithParam<Size> {};

TEST_P(SettingsTray, LeavesThePillsAndTheTitleInView) {
  const Size size = GetParam();
  namespace paths = game::scenes::paths;
  ChallengeWorld w;
  Open(w, Screen::Menu);
  ASSERT_TRUE(w.host.Click(paths::SettingsButton));
  ASSERT_TRUE(w.active(paths::SettingsPanel));
  w.engine.SetTimeScale(0.0f);
  w.host.Step(1);
  Shot open, closed;
  RENDER_OR_SKIP(Render(w.engine, size, 1, open));
  w.engine.FindByPath(paths::SettingsPanel)->SetActive(false);
  RENDER_OR_SKIP(Render(w.engine, size, 1, closed));
  int changed = 0;
  for (const char* path : {"Canvas/StartScreen/GemsCard", "Canvas/StartScreen/BestCard", paths::MenuTitle}) {
    const engine::Vec4 r = w.engine.ui().ScreenRect(*w.engine.FindByPath(path));
    for (int y = std::max(0, int(r.y)); y < std::min(size.h, int(r.y + r.w)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(size.w, int(r.x + r.z)); ++x) changed += open.differs(closed, x, y, 6);
  }
  EXPECT_EQ(changed, 0);
  int tray = 0;  // it is drawn somewhere
  for (int y = 0; y < size.h; ++y)
    for (int x = 0; x < size.w; ++x) tray += open.differs(closed, x, y, 6);
  EXPECT_GT(tray, 1000);
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsTray, ::testing::ValuesIn(kSizes), [](const auto& info) { return Named(info.param); });

}  // namespace
