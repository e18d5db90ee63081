// The launch options the game reads, with their defaults in one place.
#pragma once

namespace game::options {
inline constexpr const char* StoreLink = "store_link";
inline constexpr const char* AdAppId = "ad_app_id";
inline constexpr const char* AdUnitId = "ad_unit_id";
// The day (YYYY-MM-DD) every endless run of the launch climbs (--daily); unset: none.
inline constexpr const char* DailyDate = "daily_date";
inline constexpr const char* DefaultStoreLink = "https://skystep.example/download";
inline constexpr const char* DefaultAdAppId = "skystep-app-0001";
inline constexpr const char* DefaultAdUnitId = "skystep-interstitial-0001";
}  // namespace game::options
