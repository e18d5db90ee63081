// The launch options the game reads, with their defaults in one place. The front end fills
// them from its command line or page and hands them to the game's registration.
#pragma once

#include <string>

namespace game {

inline constexpr const char* kDefaultStoreLink = "https://skystep.example/download";
inline constexpr const char* kDefaultAdAppId = "skystep-app-0001";
inline constexpr const char* kDefaultAdUnitId = "skystep-interstitial-0001";

struct GameOptions {
  std::string storeLink = kDefaultStoreLink;  // ends every share text
  std::string adAppId = kDefaultAdAppId;      // the application at the ad network
  std::string adUnitId = kDefaultAdUnitId;    // the interstitial's slot
  std::string dailyDate{};                    // the day (YYYY-MM-DD) every endless run of the launch climbs; empty: none
};

}  // namespace game
