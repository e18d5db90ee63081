// The look of the 3D scene: sun, ambient, sky gradient and distance fog. Colours are
// 0..1 sRGB-ish values, used as they are (the scene's Color32s are too).
#pragma once

#include <glm/glm.hpp>

namespace platform::gl {

struct RenderStyle {
  // Towards the sun: high, a little left and behind a camera that looks up the stairs (+z),
  // so treads, risers and sides each get their own flat shade.
  glm::vec3 toLight = glm::normalize(glm::vec3(-0.35f, 0.75f, -0.56f));
  glm::vec3 sunColor{1.0f, 0.97f, 0.90f};
  float sunStrength = 0.50f;
  glm::vec3 skyAmbient{0.64f, 0.67f, 0.74f};     // light on faces turned up
  glm::vec3 groundAmbient{0.44f, 0.42f, 0.50f};  // and on faces turned down
  float specular = 0.28f;  // highlight strength on spheres and gems (boxes stay matte)

  // Sky box gradient, by the elevation of the view ray: the game's night look (the day look
  // is the camera's solid colour), deep blue overhead to a violet glow at the horizon.
  glm::vec3 skyZenith{0.06f, 0.08f, 0.22f};
  glm::vec3 skyHorizon{0.42f, 0.30f, 0.58f};
  glm::vec3 skyBelow{0.16f, 0.13f, 0.32f};

  // Fog towards the sky (or the solid background): none nearer than fogStart, fogMax at
  // fogEnd and beyond; world units from the eye. fogEnd is capped at the camera's far plane.
  // The ring of 15 stairs reaches about 36 units from the camera: its far end is two
  // thirds fog, so stairs joining the ring there fade in instead of popping.
  float fogStart = 10.0f;
  float fogEnd = 48.0f;
  float fogMax = 0.9f;

  // Smooth the scene's edges with the edge blend (edge_blend_pass.h) where the target is
  // not multisampled; off, a single-sampled target shows the stair-stepped edges as drawn.
  bool edgeBlend = true;
  // Meshes farther than this from the eye (world units, to their centre) keep their edges
  // as drawn: small and fogged, they show no steps worth their lines' cost.
  float edgeBlendReach = 26.0f;
};

}  // namespace platform::gl
