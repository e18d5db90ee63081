// The skin shop driven as a player drives it: buying with the stored balance, choosing a
// skin, the indicators on re-entry, and the endless ball dressed in the choice.
#include "screens_world.h"

#include "challenge/level_menu_panel.h"
#include "scenes/assets/assets.h"
#include "scenes/skin_shop_scene.h"
#include "core/settings_keys.h"

#include <engine/render.h>

#include <optional>
#include <set>

namespace shop = game::scenes::skin_shop_paths;
namespace keys = game::keys;
using game::scenes::IndicatorName;
using game::scenes::IndicatorPath;
using game::scenes::LockedFacePath;
using game::scenes::SkinKey;
using game::scenes::UnlockedFacePath;
using skystep_test::ScreensWorld;

namespace {

using Names = std::vector<std::string>;

constexpr const char* kBeach = "Skin_Beach";
constexpr const char* kSoccer = "Skin_Soccer";

// Opens the shop as the first scene and runs its first frame (the handlers attach there).
void openShop(ScreensWorld& w) {
  w.host.Start(game::scenes::kSkinShopScene);
  w.host.Step(1);
}

bool bought(ScreensWorld& w, const std::string& skin) {
  return w.active(UnlockedFacePath(skin)) && !w.active(LockedFacePath(skin));
}

// The indicators shown, by the skin they mark.
std::set<std::string> shownIndicators(ScreensWorld& w) {
  std::set<std::string> shown;
  for (const std::string& skin : game::assets::SkinNames())
    if (w.active(IndicatorPath(skin))) shown.insert(skin);
  return shown;
}

engine::Material& ballMaterial(ScreensWorld& w) { return *w.engine.assets().FindMaterial(game::assets::kBallMaterial); }

std::vector<std::string> paintedSkins(ScreensWorld& w) {
  std::vector<std::string> names;
  for (const engine::Texture* t : game::assets::PaintedSkins(w.engine.assets())) names.push_back(t->name);
  return names;
}

}  // namespace

TEST(SkinShopTest, ABuyPaysTwoHundredOfTheStoredBalanceOrShakesTheDiamond) {
  struct Case {
    const char* name;
    std::optional<int> gems;
    bool buys;
    const char* label;  // the balance label after the click
  };
  const Case cases[] = {
      {"exactly the price", 200, true, "0"},
      {"one short", 199, false, "199"},
      {"no balance stored", {}, false, "scene text"},  // the label keeps its scene text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensWorld w;
    if (c.gems) w.settings.SetInt(keys::Gems, *c.gems);
    openShop(w);
    // The scene text is "0": the shop's controller is enabled again over another text, so a
    // balance shown as 0 with none stored is told from the scene's own.
    auto& shopScreen = *w.engine.FindFirstActive<game::LevelCont>();
    shopScreen.diamonBalance->setText("scene text");
    shopScreen.setEnabled(false);
    shopScreen.setEnabled(true);
    engine::GameObject& diamond = *w.find(shop::DiamondIcon);
    const engine::Vec3 rest = diamond.transform().localPosition();

    const std::size_t before = w.playCount();
    ASSERT_TRUE(w.host.Click(LockedFacePath(kBeach)));
    EXPECT_EQ(w.playedSince(before), Names{"ButtonClick"});
    EXPECT_EQ(w.text(shop::Gems), c.label);
    EXPECT_EQ(bought(w, kBeach), c.buys);
    EXPECT_EQ(w.settings.HasKey(SkinKey(kBeach)), c.buys);
    EXPECT_EQ(w.settings.HasKey(keys::Gems), c.gems.has_value());
    if (c.gems) {
      EXPECT_EQ(w.settings.GetInt(keys::Gems), c.buys ? *c.gems - 200 : *c.gems);
    }
    if (c.buys) {
      EXPECT_EQ(w.settings.GetString(SkinKey(kBeach)), "true");
      EXPECT_TRUE(w.engine.log().contains("Gems after the purchase: 0"));
    }
    // A purchase does not choose: the default keeps the indicator and nothing is stored.
    EXPECT_EQ(shownIndicators(w), std::set<std::string>{game::assets::kDefaultSkin});
    EXPECT_FALSE(w.settings.HasKey(keys::BallTextureName));

    // A refusal shakes the icon sideways only, for 0.3 s, and leaves it where it was.
    float widest = 0.0f;
    for (int frame = 0; frame < 24; ++frame) {
      w.host.Step(1);
      const engine::Vec3 at = diamond.transform().localPosition();
      widest = std::max(widest, std::abs(at.x - rest.x));
      EXPECT_EQ(at.y, rest.y);
    }
    EXPECT_EQ(widest > 10.0f, !c.buys);
    EXPECT_EQ(diamond.transform().localPosition(), rest);
  }
}

TEST(SkinShopTest, EachPurchaseSubtractsFromTheBalanceStoredAtThatMoment) {
  ScreensWorld w;
  w.settings.SetInt(keys::Gems, 450);
  openShop(w);
  ASSERT_TRUE(w.host.Click(LockedFacePath(kBeach)));
  EXPECT_EQ(w.settings.GetInt(keys::Gems), 250);
  w.settings.SetInt(keys::Gems, 600);  // the balance moved on since the shop showed it
  ASSERT_TRUE(w.host.Click(LockedFacePath(kSoccer)));
  EXPECT_EQ(w.settings.GetInt(keys::Gems), 400);
  EXPECT_EQ(w.text(shop::Gems), "400");
  EXPECT_TRUE(bought(w, kBeach));
  EXPECT_TRUE(bought(w, kSoccer));
}

// Choosing moves the indicator, dresses the shared ball material (the preview ball wears it
// at once) and stores the choice, which the endless ball wears after the way back.
TEST(SkinShopTest, ChoosingDressesTheSharedMaterialAndTheEndlessBall) {
  ScreensWorld w;
  w.settings.SetString(SkinKey(kBeach), "");  // a bought skin's key with an empty value
  openShop(w);
  ASSERT_TRUE(bought(w, kBeach));
  const auto* preview = w.find(shop::Preview)->GetComponent<engine::MeshRenderer>();
  ASSERT_EQ(preview->sharedMaterial, w.engine.assets().FindMaterial(game::assets::kBallMaterial));

  const std::size_t before = w.playCount();
  ASSERT_TRUE(w.host.Click(UnlockedFacePath(kBeach)));
  EXPECT_EQ(w.playedSince(before), Names{"ButtonClick"});
  EXPECT_EQ(shownIndicators(w), std::set<std::string>{kBeach});
  EXPECT_EQ(ballMaterial(w).mainTexture, kBeach);
  EXPECT_EQ(preview->effectiveMaterial().mainTexture, kBeach);
  EXPECT_EQ(w.settings.GetString(keys::BallTextureName), kBeach);
  EXPECT_EQ(w.settings.GetString(keys::BallIndicatorName), IndicatorName(kBeach));

  ASSERT_TRUE(w.host.Click(shop::Back));
  w.host.Step(2);
  ASSERT_EQ(w.engine.activeSceneIndex(), game::scenes::kMainScene);
  const auto* ball = w.run().player->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(ball->sharedMaterial, w.engine.assets().FindMaterial(game::assets::kBallMaterial));
  EXPECT_EQ(ball->effectiveMaterial().mainTexture, kBeach);
}

TEST(SkinShopTest, AFaceWhoseSpriteNamesNoTextureMovesTheIndicatorOnly) {
  ScreensWorld w;
  w.settings.SetString(SkinKey(kBeach), "true");
  openShop(w);
  w.find(UnlockedFacePath(kBeach))->GetComponent<engine::Image>()->sprite = "Skin_Nowhere";
  ASSERT_TRUE(w.host.Click(UnlockedFacePath(kBeach)));
  EXPECT_EQ(shownIndicators(w), std::set<std::string>{kBeach});
  EXPECT_EQ(ballMaterial(w).mainTexture, game::assets::kDefaultSkin);
  EXPECT_FALSE(w.settings.HasKey(keys::BallTextureName));
  EXPECT_FALSE(w.settings.HasKey(keys::BallIndicatorName));
}

TEST(SkinShopTest, EnteringTheShopShowsOnlyTheStoredChoicesIndicator) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::set<std::string> shown;
  };
  const Case cases[] = {
      {"nothing stored: the scene's own", {}, {game::assets::kDefaultSkin}},
      {"a stored choice", IndicatorName(kSoccer), {kSoccer}},
      {"a name no indicator has", "Chosen_Nowhere", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreensWorld w;
    if (c.stored) w.settings.SetString(keys::BallIndicatorName, *c.stored);
    openShop(w);
    EXPECT_EQ(shownIndicators(w), c.shown);
  }
}

// Only the skins a scene shows are painted: the stored choice at launch, the default with
// the main scene, every skin once the shop opens.
TEST(SkinShopTest, SkinsArePaintedWhenFirstShown) {
  ScreensWorld w{nullptr, skystep_test::kExactFrame, [](engine::Settings& s) { s.SetString(keys::BallTextureName, kSoccer); }};
  EXPECT_EQ(paintedSkins(w), Names{kSoccer});
  EXPECT_EQ(ballMaterial(w).mainTexture, kSoccer);
  w.start();
  EXPECT_EQ(paintedSkins(w), (Names{game::assets::kDefaultSkin, kSoccer}));
  openShop(w);
  EXPECT_EQ(paintedSkins(w), game::assets::SkinNames());
}
