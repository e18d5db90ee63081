/*
 * Keeps the table of ball skins and turns a skin's name into a texture on demand. A request looks
 * in the assets first, and only on a miss finds the row, runs its painter and hands the result to
 * the assets. Which skins are painted is recorded nowhere else, so the functions may be called in
 * any order. The order of the rows sets the order of every list returned.
 */
#include "scenes/assets/skins.h"

#include <algorithm>

namespace game::assets {

namespace {

// Fields a row leaves off stay at zero or empty, and the painter decides what the numbers mean.
// Skin_Retro asks Bands for 7 bands, so it needs eight colours: 0 to 6 for the bands and 7 for the
// lines.
struct SkinDefinition {
  // Also the key for finding the texture again, so after a rename a stored old name would match no
  // row.
  const char* name;  // the texture's name, which the stored choice keeps
  SkinPainter pattern;
  SkinLook look;
};

// The shop's skins, as data: a new skin is a row here.
const std::vector<SkinDefinition>& Skins() {
  // Built on the first call and constant from then on; the default skin has to stay the first row.
  static const std::vector<SkinDefinition> skins = {
      // Cream with a soft peach band round the middle, so the roll shows without shouting.
      {kDefaultSkin, paint::Bands, {{Hex(0xfff8ec), Hex(0xf6dcc0), Hex(0xfff8ec), Hex(0xeab98f)}, 3, 0.05f}},
      {"Skin_Beach", paint::Gores,
       {{Hex(0xf2473f), Hex(0xffffff), Hex(0x2f80ed), Hex(0xffffff), Hex(0xffc83d), Hex(0xffffff), Hex(0xffffff)}, 6, 0.32f}},
      {"Skin_Soccer", paint::Soccer, {{Hex(0xf7f8fa), Hex(0x1f2433), Hex(0xb9c0cc)}}},
      {"Skin_Basket", paint::Basket, {{Hex(0xf2882b), Hex(0xde6c1f), Hex(0x2b1a12)}}},
      {"Skin_Tennis", paint::Tennis, {{Hex(0xdcec4c), Hex(0xc4dc3a), Hex(0xfdfdf4), Hex(0xc9d9a0)}}},
      {"Skin_Eight", paint::Eight, {{Hex(0x17181f), Hex(0xfbfbf8)}}},
      {"Skin_Planet", paint::Planet,
       {{Hex(0x1f5fc9), Hex(0x45a6f2), Hex(0xf3dc9a), Hex(0x4cc25a), Hex(0x2e8f47), Hex(0xf4f8ff)}, 0, 0.52f, 0.0f}},
      // Peppermint swirl: stripes that wind from pole to pole.
      {"Skin_Candy", paint::Gores, {{Hex(0xff4f8b), Hex(0xfff4f8), Hex(0x5fd6b4), Hex(0xfff4f8)}, 8, 0.0f, 1.6f}},
      {"Skin_Mars", paint::Planet,
       {{{}, {}, {}, Hex(0xf59a62), Hex(0xc24a26), Hex(0xfff1e6)}, 0, 0.0f, 7.0f}},  // no sea
      // Glowing rivers in the low ground of dark rock.
      {"Skin_Lava", paint::Planet,
       {{Hex(0xffe45c), Hex(0xff6a1a), Hex(0xb3200c), Hex(0x3a2a2a), Hex(0x1c1416)}, 0, 0.47f, 13.0f}},
      {"Skin_Moon", paint::Dots, {{Hex(0xbfc3cc), Hex(0x9297a3), Hex(0xdfe2e8)}, 26, 0.24f, 0.7f}},
      {"Skin_Ladybird", paint::Dots, {{Hex(0xe8322e), Hex(0x1b1b22)}, 14, 0.22f, 0.25f}},
      {"Skin_Polka", paint::Dots, {{Hex(0xff7aa8), Hex(0xfff6fa)}, 32, 0.16f, 0.0f}},
      {"Skin_Strawberry", paint::Dots, {{Hex(0xe8283c), Hex(0xffe27a), Hex(0xa8102a)}, 150, 0.045f, 0.2f}},
      {"Skin_Orange", paint::Dots, {{Hex(0xff9c1f), Hex(0xe9800c)}, 360, 0.035f, 0.5f}},
      {"Skin_Melon", paint::Gores, {{Hex(0x2f7d32), Hex(0x9ad46f)}, 14, 0.0f, 0.0f}},
      {"Skin_Checker", paint::Checks, {{Hex(0x1f2230), Hex(0xf5f5f0)}, 12}},
      {"Skin_Sunset", paint::Gradient, {{Hex(0xffd66e), Hex(0xff7a59), Hex(0x6a3aa0)}, 3, 0.12f}},
      {"Skin_Ocean", paint::Gradient, {{Hex(0xa8f4ff), Hex(0x27a4df), Hex(0x10337e)}, 5, 0.08f}},
      {"Skin_Retro", paint::Bands,
       {{Hex(0x233a6b), Hex(0xff8c42), Hex(0xfff1d6), Hex(0x2bb3a3), Hex(0xfff1d6), Hex(0xff8c42), Hex(0x233a6b),
         Hex(0xffffff)},
        7, 0.03f}},
  };
  return skins;
}

}  // namespace

const std::vector<std::string>& SkinNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const SkinDefinition& skin : Skins()) out.emplace_back(skin.name);
    return out;
  }();
  return names;
}

const engine::Texture* PaintSkin(engine::Assets& assets, const std::string& name) {
  // Painted once: adding a texture again would leave holders of the first one dangling.
  if (const engine::Texture* painted = assets.FindTexture(name)) return painted;
  const auto& skins = Skins();
  const auto it = std::find_if(skins.begin(), skins.end(), [&](const SkinDefinition& s) { return name == s.name; });
  // An unknown name leaves here before any painter runs, so nothing is added to the assets.
  if (it == skins.end()) return nullptr;
  return assets.AddTexture(it->pattern(it->name, it->look));
}

std::vector<const engine::Texture*> PaintAllSkins(engine::Assets& assets) {
  std::vector<const engine::Texture*> all;
  // Each name comes from the table, so none can miss its row; skins already painted are just
  // looked up.
  for (const std::string& name : SkinNames()) all.push_back(PaintSkin(assets, name));
  return all;
}

// Skips unpainted skins, so positions need not match SkinNames: with only Skin_Default and
// Skin_Soccer painted, Soccer is at 1 here but at 2 there.
std::vector<const engine::Texture*> PaintedSkins(const engine::Assets& assets) {
  std::vector<const engine::Texture*> painted;
  for (const std::string& name : SkinNames())
    if (const engine::Texture* t = assets.FindTexture(name)) painted.push_back(t);
  return painted;
}

}  // namespace game::assets
