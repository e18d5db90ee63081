// The game's modes, each described by one row of kModes: its name, the title the player
// reads, its scene, its levels, its rules and how its scene looks. Everything that differs
// between modes is read from the row; the run components are templates on the Mode, so each
// mode has its own singletons, and every list of modes (the scenes, the level menu, the
// instantiations) walks the rows. Which template plays which role is gameplay/mode_types.h.
#pragma once

#include "core/challenge_rules.h"
#include "core/start_layout.h"

#include <engine/math.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace game {

enum class Mode { Endless, Common, Reverse, UpsideDown, PerfectBounce };

// How a challenge scene looks apart from the others: scene data, read by its one builder.
struct ModeLook {
  const char* hint = "";          // the rule in one line, under the level's number
  engine::Color32 sky{};          // the camera's clear colour by day (the night look is shared)
  float cameraRollDegrees = 0;    // about the view axis; 180 shows the climb upside down
  StartLayout start = kStartLayout;  // the start screen's parts, clear of the waiting ball
};

struct ModeDef {
  Mode mode;
  std::string_view name;          // the prefix of its class names and its `gameType`: the first part of its level keys
  const char* title;              // what the player reads: the start card's headline and the level menu's section
  int sceneNumber;                // build index of the mode's scene
  std::span<const int> lengths;   // stairs climbed before the winner stair (`val`), level 1 first; none: endless
  ChallengeRules rules;
  ModeLook look;
};

// A mode's level lengths, written in its row: `Lengths<5, 8, 11>`.
template <int... Stairs>
inline constexpr std::array<int, sizeof...(Stairs)> Lengths{Stairs...};

// The endless mode first, then the challenges in the level menu's order. Level 1 of every
// mode is a quick first try; each level adds a few stairs. PerfectBounce wants a coin between
// every two landings, so its levels grow more slowly.
inline constexpr ModeDef kModes[] = {
    // The endless run keeps its own contact rules and tiers (gameplay/); its row names its scene.
    {Mode::Endless, "", "ENDLESS", 1 /* the main scene */, {}, DefaultChallengeRules(), {}},
    {Mode::Common, "Common", "COMMON", 3, Lengths<5, 8, 11, 14, 17, 20, 23, 26, 29, 32>, CommonRules(),
     {"Climb to the golden stair", {255, 226, 205, 255}}},
    {Mode::Reverse, "Reverse", "REVERSE", 4, Lengths<4, 7, 10, 13, 16, 19, 22, 25, 28, 31>, ReverseRules(),
     {"Steering is reversed", {200, 228, 255, 255}}},
    {Mode::UpsideDown, "UpsideDown", "UPSIDE DOWN", 5, Lengths<5, 8, 11, 14, 17, 20, 23, 26, 29, 32>, UpsideDownRules(),
     {"The world is upside down", {228, 214, 255, 255}, 180.0f, kUpsideDownStartLayout}},
    {Mode::PerfectBounce, "PerfectBounce", "PERFECT BOUNCE", 6, Lengths<3, 4, 5, 6, 7, 8, 10, 12, 14, 16>, PerfectBounceRules(),
     {"A coin on every bounce", {205, 245, 222, 255}}},
};

inline constexpr std::size_t kModeCount = std::size(kModes);

// The rows stand in the order of the enumeration, so a mode finds its row by its value.
consteval bool RowsInOrder() {
  for (std::size_t i = 0; i < kModeCount; ++i)
    if (static_cast<std::size_t>(kModes[i].mode) != i) return false;
  return kModes[0].mode == Mode::Endless;
}
static_assert(RowsInOrder(), "kModes holds one row per Mode, in the enumeration's order, the endless mode first");

constexpr const ModeDef& DefOf(Mode m) { return kModes[static_cast<std::size_t>(m)]; }

// The challenge rows: every row after the endless mode's.
inline constexpr std::span<const ModeDef> kChallengeDefs = std::span(kModes).subspan(1);

inline constexpr auto kChallengeModes = [] {
  std::array<Mode, kModeCount - 1> modes{};
  for (std::size_t i = 0; i < modes.size(); ++i) modes[i] = kChallengeDefs[i].mode;
  return modes;
}();

// The prefix of a mode's class names ("CommonGameController"); the endless mode has none.
constexpr const char* ModePrefix(Mode m) { return DefOf(m).name.data(); }

template <Mode M>
inline constexpr const ChallengeRules& kChallengeRules = DefOf(M).rules;

// The rules of a mode at run time (the bot looks them up by the mode it is playing).
constexpr const ChallengeRules& RulesOf(Mode m) { return DefOf(m).rules; }

template <Mode M>
struct ModeTraits {
  static constexpr const char* prefix = ModePrefix(M);
  static constexpr bool challenge = M != Mode::Endless;
};

// Calls f.template operator()<M>() for every mode, or every challenge mode, in row order:
// `ForEachChallengeMode([&]<Mode M>() { ... });`.
template <class F>
constexpr void ForEachMode(F&& f) {
  [&]<std::size_t... I>(std::index_sequence<I...>) { (f.template operator()<kModes[I].mode>(), ...); }(
      std::make_index_sequence<kModeCount>{});
}
template <class F>
constexpr void ForEachChallengeMode(F&& f) {
  ForEachMode([&]<Mode M>() {
    if constexpr (M != Mode::Endless) f.template operator()<M>();
  });
}

// Apply(Arg, M) for every mode, or every challenge mode, M standing for the row's Mode: for
// explicit instantiations, which name their arguments one by one and cannot walk the rows.
// These lines stand for the rows by position; the assertion below stops a build whose rows
// outgrow them.
#define SKYSTEP_EACH_CHALLENGE_MODE(Apply, Arg)                              \
  Apply(Arg, ::game::kModes[1].mode) Apply(Arg, ::game::kModes[2].mode)      \
  Apply(Arg, ::game::kModes[3].mode) Apply(Arg, ::game::kModes[4].mode)
#define SKYSTEP_EACH_MODE(Apply, Arg) Apply(Arg, ::game::kModes[0].mode) SKYSTEP_EACH_CHALLENGE_MODE(Apply, Arg)
static_assert(kModeCount == 5, "a new row wants its line in SKYSTEP_EACH_CHALLENGE_MODE");

// Explicitly instantiates a component template for every mode it serves:
// `SKYSTEP_FOR_EACH_MODE(BallScriptTestT);`.
#define SKYSTEP_CLASS_FOR_MODE(Template, M) template class Template<M>;
#define SKYSTEP_FOR_EACH_MODE(Template) SKYSTEP_EACH_MODE(SKYSTEP_CLASS_FOR_MODE, Template) static_assert(true)
#define SKYSTEP_FOR_EACH_CHALLENGE_MODE(Template) \
  SKYSTEP_EACH_CHALLENGE_MODE(SKYSTEP_CLASS_FOR_MODE, Template) static_assert(true)

// The class name of a mode's copy of a component ("ReverseBallScriptTest"), kept for the
// life of the program so typeName() can hand out its characters. One per (mode, class).
template <Mode M, class Base>
const char* ModeClassName(const char* base) {
  static const std::string name = std::string(ModePrefix(M)) + base;
  return name.c_str();
}

}  // namespace game
