// The day of a daily climb: a calendar date written YYYY-MM-DD (UTC), and the seed of the
// day's track, a fixed function of that text so every player on every platform meets the
// same stairs that day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::daily {

// The text when it is a real date of the years 1970 to 9999 written YYYY-MM-DD (leap days
// included); empty otherwise.
std::optional<std::string> ParseDate(std::string_view text);

// The day's seed: 64-bit FNV-1a over the date's ten characters, then one splitmix64 round so
// neighbouring dates start far apart.
std::uint64_t DaySeed(std::string_view date);

// The seed of one stair of the day's track, by its number along the track (0: the lowest
// stair of the first ring).
std::uint64_t StairSeed(std::uint64_t daySeed, std::uint64_t stairNumber);

// Today as YYYY-MM-DD from seconds since 1970 (UTC).
std::string DateOfUnixSeconds(std::int64_t seconds);

}  // namespace game::daily
