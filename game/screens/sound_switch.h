// The sound switch of the menu and the game-over screen: two buttons in one place, "on"
// shown while the game is audible (pressing it mutes), "off" shown while muted (pressing it
// restores the sound). The choice is stored under "Sound" as "On" or "Off" and applied
// through the listener volume.
#pragma once

#include <engine/engine.h>

#include <string>

namespace game::sound_switch {

// Applies a stored choice: "On" makes the game audible, any other text mutes it; nothing
// when no choice is stored.
void Restore(engine::Engine& e, engine::Button& on, engine::Button& off);
// Mutes without a click (it would not be heard).
void TurnOff(engine::Engine& e, engine::Button& on, engine::Button& off);
// Plays the click, then restores the volume in the same frame.
void TurnOn(engine::Engine& e, engine::Button& on, engine::Button& off);

}  // namespace game::sound_switch
