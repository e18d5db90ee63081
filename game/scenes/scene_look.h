// A scene's sky and inks, as scene data. Only the main scene has a day and a night look (its
// menu switches them); every other scene shows its own look whatever the player chose there.
#pragma once

#include "core/palette.h"

#include <engine/engine.h>
#include <engine/render.h>

namespace game::scenes {

struct SceneLook {
  engine::ClearMode clear = engine::ClearMode::SolidColor;
  engine::Color32 sky{};      // the solid clear colour; the distance fog fades into the sky either way
  engine::Color32 ink{};      // words on the sky (ui::OnSky rings them in the opposite ink)
  engine::Color32 card{};     // a card that keeps words readable over the stairs
  engine::Color32 cardInk{};  // the words on it
};

void ShowSky(engine::Camera& camera, const SceneLook& look);

namespace looks {

// A challenge scene: its own pastel sky, dark words ringed in white.
constexpr SceneLook Challenge(engine::Color32 sky) {
  return {engine::ClearMode::SolidColor, sky, palette::TextDark, palette::StartCard, palette::TextDark};
}

// The level menu and the skin shop: light words on the deep violet backdrop; their tiles are
// faint white on it.
inline constexpr engine::Color32 kMenuTile{255, 255, 255, 30};
inline constexpr SceneLook kMenu{engine::ClearMode::SolidColor, palette::MenuBackdrop, palette::TextLight, kMenuTile,
                                 palette::TextLight};

}  // namespace looks

}  // namespace game::scenes
