#include "scenes/skin_shop_scene.h"

#include "challenge/level_menu_panel.h"
#include "look/height_placement.h"
#include "scenes/assets/assets.h"
#include "core/palette.h"
#include "scenes/scene_look.h"
#include "scenes/survivors.h"
#include "scenes/ui_builder.h"
#include "skins/ball_selection_controller.h"
#include "skins/preview_spin.h"
#include "skins/unlock_ball.h"

namespace game::scenes {

namespace {

using namespace ui::anchor;
using ui::Place;

// The grid, in canvas pixels: five rows of four tiles under the top bar and the preview.
constexpr int kColumns = 4;
constexpr float kTile = 224;
constexpr float kColumnGap = 26;
constexpr float kRowGap = 22;
constexpr float kGridTop = 560;      // from the canvas top: the top bar and the preview above
constexpr float kGridTopShare = 0.7f;  // of the screen's height from the bottom: the same place on 9:16
constexpr float kFaceBall = 168;     // a tile's ball, locked or not
constexpr engine::Color32 kLockedTint{104, 100, 140, 255};  // a locked ball, dimmed
constexpr engine::Color32 kChosen{255, 206, 60, 255};
constexpr const char* kCamera = "Shop Camera";
constexpr const char* kCanvas = "Canvas";
constexpr const char* kGrid = "Grid";  // below the shop panel
// The preview ball: centred in the band between the top bar and the grid. A narrow view
// from far off keeps it round so far above the centre line (the camera sees 3.17 units
// above it at this distance).
constexpr float kPreviewFieldOfView = 20.0f;  // degrees
constexpr engine::Vec3 kPreviewAt{0.0f, 2.02f, 18.0f};
constexpr float kPreviewSize = 1.0f;

std::string suffix(const std::string& texture) {
  const std::string prefix = "Skin_";
  return texture.rfind(prefix, 0) == 0 ? texture.substr(prefix.size()) : texture;
}

struct ShopParts {
  SceneLook look;
  engine::Label* balance = nullptr;
  engine::GameObject* diamond = nullptr;
  std::shared_ptr<engine::Material> ballMat;
  std::vector<const engine::Texture*> textures;
};

void buildTopBar(engine::Engine& e, engine::GameObject& shop, LevelCont& cont, ShopParts& parts) {
  cont.backBtn = &ui::Button(e, shop, "Back", Place{{140, 140}, kTopLeft, {110, -110}}, palette::IconButton, "Icon_Back");
  ui::Text(e, shop, "Title", Place{{520, 140}, kTop, {0, -110}}, "SKINS", 88, parts.look.ink);
  cont.diamonBalance = &ui::CounterCard(e, shop, "Balance", "Gems", Place{{280, 100}, kTopRight, {-180, -110}}, "Icon_Diamond", "0");
  parts.balance = cont.diamonBalance;
  parts.diamond = shop.Find("Balance/Icon");
}

void buildPreview(engine::Engine& e, const ShopParts& parts) {
  engine::GameObject& ball = e.CreateObject(skin_shop_paths::Preview);
  ball.transform().setPosition(kPreviewAt);
  ball.AddComponent<engine::MeshRenderer>(engine::Shape::Sphere, parts.ballMat).localSize = engine::Vec3(kPreviewSize);
  ball.AddComponent<PreviewSpin>();
}

// The locked face: the ball dimmed under a lock, and the price.
engine::Button& lockedFace(engine::Engine& e, engine::GameObject& tile, const std::string& texture) {
  engine::Button& face = ui::Button(e, tile, "Locked", Place{{kTile, kTile}, kCentre, {0, 0}}, {255, 255, 255, 0});
  engine::GameObject& ball = ui::Sprite(e, face.gameObject(), "Ball", Place{{kFaceBall, kFaceBall}, kCentre, {0, 14}}, texture, kLockedTint);
  ball.GetComponent<engine::Image>()->asSphere = true;
  ui::Sprite(e, face.gameObject(), "Lock", Place{{76, 76}, kCentre, {0, 18}}, "Icon_Lock");
  ui::CounterCard(e, face.gameObject(), "Price", "Amount", Place{{150, 54}, kBottom, {0, 24}}, "Icon_Diamond",
                  std::to_string(kSkinPrice));
  return face;
}

// The unlocked face: the ball itself; its sprite names the skin's texture.
engine::Button& unlockedFace(engine::Engine& e, engine::GameObject& tile, const std::string& texture) {
  engine::Button& face = ui::Button(e, tile, "Unlocked", Place{{kFaceBall, kFaceBall}, kCentre, {0, 0}}, {255, 255, 255, 255});
  auto* image = face.gameObject().GetComponent<engine::Image>();
  image->sprite = texture;
  image->asSphere = true;
  return face;
}

// The indicator: a gold ring round the ball and a tick on the tile's corner.
engine::GameObject& indicator(engine::Engine& e, engine::GameObject& tile, const std::string& texture) {
  engine::GameObject& chosen = ui::Sprite(e, tile, IndicatorName(texture), Place{{kFaceBall + 40, kFaceBall + 40}, kCentre, {0, 0}},
                                          "Icon_Ring", kChosen);
  engine::GameObject& badge = ui::Box(e, chosen, "Badge", Place{{64, 64}, kTopRight, {-14, -14}}, kChosen, 32);
  ui::Sprite(e, badge, "Tick", Place{{48, 48}, kCentre, {0, 0}}, "Icon_Check", palette::TextDark);
  chosen.SetActive(false);
  return chosen;
}

void buildTile(engine::Engine& e, engine::GameObject& grid, const std::string& texture, bool free, const Place& place,
               const ShopParts& parts, BallSelectionController& shop) {
  engine::GameObject& tile = ui::Box(e, grid, SkinKey(texture), place, parts.look.card, 40);
  auto& unlock = tile.AddComponent<UnlockBall>();
  unlock.lockBall = &lockedFace(e, tile, texture);
  unlock.unLockBall = &unlockedFace(e, tile, texture);
  unlock.selfIndicator = &indicator(e, tile, texture);
  unlock.diamonBalance = parts.balance;
  unlock.Diamond = parts.diamond;
  unlock.ballMat = parts.ballMat;
  unlock.Balltextures = parts.textures;
  // The scene shows the locked face; the default skin is every player's from the start,
  // and its indicator is the one shown until a choice is stored.
  unlock.lockBall->gameObject().SetActive(!free);
  unlock.unLockBall->gameObject().SetActive(free);
  unlock.selfIndicator->SetActive(free);
  shop.indicator.push_back(unlock.selfIndicator);
}

void buildGrid(engine::Engine& e, engine::GameObject& menu, const ShopParts& parts, BallSelectionController& shop) {
  const float rowWidth = kColumns * kTile + (kColumns - 1) * kColumnGap;
  engine::GameObject& grid = ui::Box(e, menu, kGrid, Place{{rowWidth, 1}, kTop, {0, -kGridTop}}, {0, 0, 0, 0});
  for (std::size_t i = 0; i < parts.textures.size(); ++i) {
    const int row = static_cast<int>(i) / kColumns, column = static_cast<int>(i) % kColumns;
    const engine::Vec2 offset{-rowWidth * 0.5f + kTile * 0.5f + column * (kTile + kColumnGap), -kTile * 0.5f - row * (kTile + kRowGap)};
    const std::string& texture = parts.textures[i]->name;
    buildTile(e, grid, texture, texture == assets::kDefaultSkin, Place{{kTile, kTile}, kTop, offset}, parts, shop);
  }
}

}  // namespace

std::string SkinKey(const std::string& texture) { return "Ball_" + suffix(texture); }
std::string IndicatorName(const std::string& texture) { return "Chosen_" + suffix(texture); }
std::string TilePath(const std::string& texture) {
  return std::string(skin_shop_paths::Shop) + "/" + kGrid + "/" + SkinKey(texture);
}
std::string LockedFacePath(const std::string& texture) { return TilePath(texture) + "/Locked"; }
std::string UnlockedFacePath(const std::string& texture) { return TilePath(texture) + "/Unlocked"; }
std::string IndicatorPath(const std::string& texture) { return TilePath(texture) + "/" + IndicatorName(texture); }

void BuildSkinShopScene(engine::Engine& e, const GameOptions& options) {
  EnsureSurvivors(e, options);
  auto& camera = e.CreateObject(kCamera).AddComponent<engine::Camera>();
  ShopParts parts;
  parts.look = looks::kMenu;
  ShowSky(camera, parts.look);
  camera.fog = false;
  camera.fieldOfView = kPreviewFieldOfView;

  // The shop shows every skin: here, and not at launch, they are painted.
  parts.textures = assets::PaintAllSkins(e.assets());
  parts.ballMat = e.assets().FindMaterial(assets::kBallMaterial);
  buildPreview(e, parts);

  engine::GameObject& canvas = ui::Canvas(e, kCanvas);
  engine::GameObject& shop = ui::Panel(e, canvas, "SkinShop");
  auto& cont = shop.AddComponent<LevelCont>();
  auto& selection = shop.AddComponent<BallSelectionController>();
  buildTopBar(e, shop, cont, parts);
  buildGrid(e, shop, parts, selection);
  // The preview keeps its share of the screen's height on every shape (the camera keeps its
  // vertical view); so does the grid's top edge, so a taller phone never puts the first row
  // under the preview.
  shop.AddComponent<HeightPlacement>().places = {{shop.Find(kGrid), kGridTopShare}};
  ui::Text(e, shop, "Hint", Place{{1000, 60}, kBottom, {0, 80}}, "Tap a lock to buy, a ball to wear it", 40,
           {255, 255, 255, 170});
}

}  // namespace game::scenes
