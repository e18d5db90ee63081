// A scene's sky and inks in the day and in the night look, as scene data. The main scene
// switches between its looks on the menu; the other scenes have no switch and show the
// stored look from the moment they are built.
#pragma once

#include "core/palette.h"

#include <engine/engine.h>
#include <engine/render.h>

namespace game::scenes {

struct SceneLook {
  engine::ClearMode clear = engine::ClearMode::SolidColor;  // the sky box is the night sky
  engine::Color32 sky{};      // the solid clear colour; the distance fog fades into the sky either way
  engine::Color32 ink{};      // words on the sky (ui::OnSky rings them in the opposite ink)
  engine::Color32 card{};     // a card that keeps words readable over the stairs
  engine::Color32 cardInk{};  // the words on it
};

struct SceneLooks {
  SceneLook day, night;
};

// The stored look of the two ("EnvironmentMode" is "Night": the night one).
SceneLook StoredLook(engine::Engine& e, const SceneLooks& looks);
void ShowSky(engine::Camera& camera, const SceneLook& look);

namespace looks {

// The night look is the main scene's: the sky box, light words ringed in dark ink.
inline constexpr SceneLook kNight{engine::ClearMode::Skybox, palette::NightSky, palette::TextLight, palette::NightCard,
                                  palette::TextLight};

// A challenge scene by day: its own pastel sky, dark words ringed in white.
constexpr SceneLooks Challenge(engine::Color32 daySky) {
  return {{engine::ClearMode::SolidColor, daySky, palette::TextDark, palette::StartCard, palette::TextDark}, kNight};
}

// The level menu and the skin shop: light words on the deep violet backdrop by day, on the
// sky box at night; their tiles are faint white on either.
inline constexpr engine::Color32 kMenuTile{255, 255, 255, 30};
inline constexpr SceneLooks kMenu{
    {engine::ClearMode::SolidColor, palette::MenuBackdrop, palette::TextLight, kMenuTile, palette::TextLight},
    {engine::ClearMode::Skybox, palette::NightSky, palette::TextLight, kMenuTile, palette::TextLight}};

}  // namespace looks

}  // namespace game::scenes
