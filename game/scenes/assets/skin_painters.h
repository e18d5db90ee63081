// The pattern painters the ball skins are made of. Each paints an equirectangular sphere
// texture (u once round the ball, longitude from +x towards +z; v from the top, +y, to the
// bottom) from a look: its colours and a few numbers, whose meaning each painter gives.
#pragma once

#include "scenes/assets/raster.h"

#include <engine/assets.h>

#include <string>
#include <vector>

namespace game::assets {

inline constexpr int kSkinWidth = 256, kSkinHeight = 128;  // texels

struct SkinLook {
  std::vector<Rgba> colours;  // in the order the painter names them
  int count = 0;              // how many of the pattern's parts (bands, gores, dots, squares)
  float size = 0.0f;          // the parts' size, in radians unless the painter says otherwise
  float twist = 0.0f;         // the painter's second number (a twist, a spread, a seed)
};

using SkinPainter = engine::Texture (*)(std::string name, const SkinLook& look);

namespace paint {

// `count` bands of latitude of equal height in colours 0 to count - 1 from the top; lines
// `size` radians wide between them in colour `count` (none when `size` is 0).
engine::Texture Bands(std::string name, const SkinLook& look);
// `count` gores round the vertical axis in the colours in turn, winding `twist` gores per
// radian of latitude; when `size` is above 0, polar caps of that radius in the last colour
// (which the gores then leave out).
engine::Texture Gores(std::string name, const SkinLook& look);
// A body (colour 0) strewn with `count` evenly spread dots (colour 1) of radius `size`,
// each radius varied by up to the fraction `twist`; a colour 2 rims every dot.
engine::Texture Dots(std::string name, const SkinLook& look);
// A checkerboard of `count` squares round the equator in colours 0 and 1.
engine::Texture Checks(std::string name, const SkinLook& look);
// A smooth blend from colour 0 at the top through colour 1 at the equator to colour 2 at
// the bottom, waved `count` times round the ball by `size` radians.
engine::Texture Gradient(std::string name, const SkinLook& look);
// Noise terrain: colours deep, shallow, shore (unused without a sea), low land, high land
// and, when given, ice caps; `size` is the sea level (terrain height 0..1, 0 for none) and
// `twist` moves the continents.
engine::Texture Planet(std::string name, const SkinLook& look);
// The sports balls' own faces and seams.
// Soccer panels: hexagons colour 0, pentagons colour 1, seams colour 2.
engine::Texture Soccer(std::string name, const SkinLook& look);
// Grained leather between colours 0 and 1 with the four seams in colour 2.
engine::Texture Basket(std::string name, const SkinLook& look);
// Felt between colours 0 and 1 with the wavy seam in colour 2, rimmed in colour 3.
engine::Texture Tennis(std::string name, const SkinLook& look);
// A body (colour 0) with a disc (colour 1) on each side carrying an "8" in colour 0.
engine::Texture Eight(std::string name, const SkinLook& look);

}  // namespace paint

}  // namespace game::assets
