#include "scenes/level_menu_scene.h"

#include "challenge/level_menu_panel.h"
#include "challenge/level_selection.h"
#include "scenes/levels.h"
#include "core/palette.h"
#include "scenes/scene_look.h"
#include "scenes/survivors.h"
#include "scenes/ui_builder.h"

#include <array>

namespace game::scenes {

namespace {

using namespace ui::anchor;
using ui::Place;

// The grid, in canvas pixels: four sections of two rows fit a 1080 x 1920 portrait canvas
// under the top bar, and stay centred on taller phones.
constexpr int kColumns = 5;
constexpr float kButton = 132;        // a level button's side
constexpr float kColumnGap = 44;
constexpr float kRowGap = 20;
constexpr float kTitleBand = 84;      // the section title above the rows
constexpr float kSectionPad = 20;     // below the last row
constexpr float kSectionGap = 20;
constexpr float kSectionWidth = 980;
constexpr float kTopBar = 210;        // the back button, title and balance
constexpr float kCrown = 64;

// Each section has its own button colour, so the four modes read apart at a glance.
constexpr std::array<engine::Color32, 4> kSectionColours{{
    palette::Accent,
    {64, 170, 255, 255},
    {60, 190, 130, 255},
    {255, 140, 40, 255},
}};

float sectionHeight(int rows) { return kTitleBand + rows * kButton + (rows - 1) * kRowGap + kSectionPad; }

void buildTopBar(engine::Engine& e, engine::GameObject& menu, LevelCont& cont, const SceneLook& look) {
  cont.backBtn = &ui::Button(e, menu, "Back", Place{{140, 140}, kTopLeft, {110, -110}}, palette::IconButton, "Icon_Back");
  ui::Text(e, menu, "Title", Place{{520, 140}, kTop, {0, -110}}, "LEVELS", 88, look.ink);
  cont.diamonBalance = &ui::CounterCard(e, menu, "Balance", "Gems", Place{{280, 100}, kTopRight, {-180, -110}}, "Icon_Diamond", "0");
}

// One level: a rounded button with its number and, hidden until the level is completed,
// a crown on its top edge.
void buildLevel(engine::Engine& e, engine::GameObject& section, const levels::LevelMode& mode, int number,
                const Place& place, engine::Color32 colour) {
  engine::Button& button = ui::Button(e, section, "Level" + levels::LevelLabel(number), place, colour, {},
                                      levels::LevelLabel(number), 64);
  engine::GameObject& crown = ui::Sprite(e, button.gameObject(), "Crown", Place{{kCrown, kCrown}, kTopRight, {-16, -16}}, "Icon_Crown");
  crown.SetActive(false);
  auto& level = button.gameObject().AddComponent<LevelSelection>();
  level.val = mode.lengths[static_cast<std::size_t>(number - 1)];
  level.sceneNumber = mode.sceneNumber;
  level.gameType = std::string(mode.name);
  level.crown = &crown;
}

void buildSection(engine::Engine& e, engine::GameObject& menu, const levels::LevelMode& mode, float centreY,
                  engine::Color32 colour, const SceneLook& look) {
  const int count = static_cast<int>(mode.lengths.size());
  const int rows = (count + kColumns - 1) / kColumns;
  const float height = sectionHeight(rows);
  engine::GameObject& section = ui::Box(e, menu, std::string(mode.name), Place{{kSectionWidth, height}, kCentre, {0, centreY}},
                                        look.card, 48);
  ui::Text(e, section, "Title", Place{{kSectionWidth - 80, kTitleBand}, kTopLeft, {kSectionWidth * 0.5f, -kTitleBand * 0.5f + 4}},
           mode.title, 54, look.cardInk);
  const float rowWidth = kColumns * kButton + (kColumns - 1) * kColumnGap;
  for (int i = 0; i < count; ++i) {
    const int row = i / kColumns, column = i % kColumns;
    const engine::Vec2 offset{-rowWidth * 0.5f + kButton * 0.5f + column * (kButton + kColumnGap),
                      -kTitleBand - kButton * 0.5f - row * (kButton + kRowGap)};
    buildLevel(e, section, mode, i + 1, Place{{kButton, kButton}, kTop, offset}, colour);
  }
}

// The sections stacked as one block, centred in the canvas below the top bar.
void buildSections(engine::Engine& e, engine::GameObject& menu, const SceneLook& look) {
  const auto modes = levels::Modes();
  float total = 0;
  for (const auto& mode : modes) total += sectionHeight((static_cast<int>(mode.lengths.size()) + kColumns - 1) / kColumns);
  total += kSectionGap * static_cast<float>(modes.size() - 1);
  float top = (total - kTopBar) * 0.5f;  // the block's top edge, from the canvas centre
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const float height = sectionHeight((static_cast<int>(modes[i].lengths.size()) + kColumns - 1) / kColumns);
    buildSection(e, menu, modes[i], top - height * 0.5f, kSectionColours[i % kSectionColours.size()], look);
    top -= height + kSectionGap;
  }
}

}  // namespace

void BuildLevelMenuScene(engine::Engine& e, const GameOptions& options) {
  EnsureSurvivors(e, options);
  const SceneLook look = looks::kMenu;
  ShowSky(e.CreateObject(level_menu_paths::Camera).AddComponent<engine::Camera>(), look);

  engine::GameObject& canvas = ui::Canvas(e, level_menu_paths::Canvas);
  engine::GameObject& menu = ui::Panel(e, canvas, "LevelMenu");
  auto& cont = menu.AddComponent<LevelCont>();
  buildTopBar(e, menu, cont, look);
  buildSections(e, menu, look);
}

}  // namespace game::scenes
