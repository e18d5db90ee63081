// Paints the installed app's icons from the splash badge, at build time, under Node:
//   node skystep_icons.js OUT_DIR
// writes icon-192.png and icon-512.png (the round badge on a clear ground), icon-maskable.png
// (the badge inside the safe circle of a full-bleed backdrop, for launchers that cut their
// own shape) and apple-touch-icon.png (opaque: that launcher paints clear pixels black).
#include "scenes/assets/splash.h"
#include "core/palette.h"

#include <engine/assets.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Premultiplied {
  int size = 0;
  std::vector<float> rgba;  // size * size * 4, alpha-weighted colour
};

Premultiplied FromTexture(const engine::Texture& t) {
  Premultiplied p{t.width, std::vector<float>(t.rgba.size())};
  for (std::size_t i = 0; i < t.rgba.size(); i += 4) {
    const float a = float(t.rgba[i + 3]) / 255.0f;
    for (int c = 0; c < 3; ++c) p.rgba[i + c] = float(t.rgba[i + c]) / 255.0f * a;
    p.rgba[i + 3] = a;
  }
  return p;
}

// The share of source cell [s, s + 1) that output cell [o, o + 1) covers at `scale` output
// cells per source cell, with the picture's left edge at output `offset`.
float Overlap(int s, int o, float scale, float offset) {
  const float a = offset + float(s) * scale, b = a + scale;
  return std::max(0.0f, std::min(b, float(o + 1)) - std::max(a, float(o)));
}

// Draws `art` scaled to `span` output pixels, centred on a `size` square, over a ground of
// `ground` (transparent when its alpha is 0); an area filter, so nothing aliases.
std::vector<unsigned char> Compose(const Premultiplied& art, int size, float span, engine::Color32 ground) {
  const float scale = span / float(art.size), offset = (float(size) - span) * 0.5f;
  std::vector<float> out(std::size_t(size) * size * 4, 0.0f);
  for (int sy = 0; sy < art.size; ++sy) {
    const int oy0 = int(std::floor(offset + float(sy) * scale)), oy1 = int(std::floor(offset + float(sy + 1) * scale));
    for (int sx = 0; sx < art.size; ++sx) {
      const float* src = &art.rgba[(std::size_t(sy) * art.size + sx) * 4];
      if (src[3] == 0.0f) continue;
      const int ox0 = int(std::floor(offset + float(sx) * scale)), ox1 = int(std::floor(offset + float(sx + 1) * scale));
      for (int oy = std::max(oy0, 0); oy <= std::min(oy1, size - 1); ++oy) {
        const float wy = Overlap(sy, oy, scale, offset);
        for (int ox = std::max(ox0, 0); ox <= std::min(ox1, size - 1); ++ox) {
          const float w = wy * Overlap(sx, ox, scale, offset);
          float* dst = &out[(std::size_t(oy) * size + ox) * 4];
          for (int c = 0; c < 4; ++c) dst[c] += src[c] * w;
        }
      }
    }
  }
  const float g[4] = {ground.r / 255.0f, ground.g / 255.0f, ground.b / 255.0f, ground.a / 255.0f};
  std::vector<unsigned char> png(out.size());
  for (std::size_t i = 0; i < out.size(); i += 4) {
    const float a = std::min(out[i + 3], 1.0f);
    const float alpha = a + g[3] * (1.0f - a);
    for (int c = 0; c < 3; ++c) {
      const float premultiplied = out[i + c] + g[c] * g[3] * (1.0f - a);
      const float straight = alpha > 0.0f ? premultiplied / alpha : 0.0f;
      png[i + c] = static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
    }
    png[i + 3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
  }
  return png;
}

struct Icon {
  const char* file;
  int size;
  float badgeShare;  // of the icon's width
  bool opaque;
};

// A maskable icon keeps what matters inside a circle of 80 % of its width.
constexpr Icon kIcons[] = {
    {"icon-192.png", 192, 1.0f, false},
    {"icon-512.png", 512, 1.0f, false},
    {"icon-maskable.png", 512, 0.78f, true},
    {"apple-touch-icon.png", 180, 0.86f, true},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skystep_icons OUT_DIR\n");
    return 2;
  }
  engine::Assets assets;
  game::assets::AddSplashArt(assets);
  const engine::Texture* logo = assets.FindTexture(game::assets::kSplashLogo);
  if (!logo || logo->width != logo->height) {
    std::fprintf(stderr, "skystep_icons: the splash badge did not paint\n");
    return 1;
  }
  const Premultiplied art = FromTexture(*logo);
  const engine::Color32 clear{0, 0, 0, 0};
  for (const Icon& icon : kIcons) {
    const auto png = Compose(art, icon.size, icon.badgeShare * float(icon.size),
                             icon.opaque ? game::palette::MenuBackdrop : clear);
    const std::string path = std::string(argv[1]) + "/" + icon.file;
    if (!stbi_write_png(path.c_str(), icon.size, icon.size, 4, png.data(), icon.size * 4)) {
      std::fprintf(stderr, "skystep_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
