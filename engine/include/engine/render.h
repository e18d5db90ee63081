// Rendering data held by the engine: renderers, materials, colour overrides, 3D text and
// cameras. The front end draws them; the engine uses their bounds for visibility.
#pragma once

#include "engine/component.h"
#include "engine/material.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/object.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct Texture;

// The engine's unit shapes, each filling the cube -0.5..0.5; Custom draws a mesh handed over
// as data (mesh.h), which fills the same cube.
enum class Shape { Box, Sphere, Cylinder, Quad, Custom };

// A per-renderer override of material properties; only "_Color" is understood.
class ColorOverride {
 public:
  void SetColor(const std::string& property, Color32 c) {
    if (property == "_Color") color_ = c;
  }
  std::optional<Color32> color() const { return color_; }

 private:
  std::optional<Color32> color_;
};

// Axis-aligned box in world space.
struct Bounds {
  Vec3 min{0}, max{0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
};

class MeshRenderer : public Component {
 public:
  MeshRenderer(Shape shape, std::shared_ptr<Material> shared) : Component(NoFrames{}), shape(shape), sharedMaterial(std::move(shared)) {}
  explicit MeshRenderer(Shape shape = Shape::Box, Color32 color = {}) : Component(NoFrames{}), shape(shape), sharedMaterial(std::make_shared<Material>(Material{color, {}, false})) {}
  MeshRenderer(std::shared_ptr<const MeshData> mesh, Color32 color) : MeshRenderer(Shape::Custom, color) { this->mesh = std::move(mesh); }

  Shape shape;
  std::shared_ptr<const MeshData> mesh;  // what Shape::Custom draws
  std::shared_ptr<Material> sharedMaterial;
  // Size and offset of the unit shape in the object's frame, so an object can draw a box of
  // any size without scaling its children.
  Vec3 localSize{1.0f};
  Vec3 localOffset{0.0f};
  Mat4 meshMatrix() const {
    return glm::scale(glm::translate(gameObject().transform().localToWorld(), localOffset), localSize);
  }
  // Presentation only (a coin's spin, the ball's squash, a glint): a turn or stretch of the
  // drawn shape about its centre in the object's frame, and a blend of its colour towards
  // white. Bounds, visibility and physics ignore both.
  Mat4 drawTransform{1.0f};
  float drawGlow = 0.0f;  // 0..1
  Mat4 drawMatrix() const {
    return glm::scale(glm::translate(gameObject().transform().localToWorld(), localOffset) * drawTransform, localSize);
  }
  // The renderer's own copy of the material, made from the shared one on first use.
  Material& material();
  const Material& effectiveMaterial() const { return own_ ? *own_ : *sharedMaterial; }
  void SetPropertyBlock(const ColorOverride& block) { override_ = block.color(); }
  std::optional<Color32> colorOverride() const { return override_; }
  Color32 drawColor() const { return override_ ? *override_ : effectiveMaterial().color; }

  // World bounds of the shape: the unit shape (-0.5..0.5) through meshMatrix().
  Bounds worldBounds() const;
  // As of the last visibility pass; kept only for renderers whose object has a component
  // that listens for becoming invisible (the pass tests no others).
  bool isVisible() const { return visible_; }

 protected:
  void attached() override;
  void detached() override;

 private:
  friend class Visibility;
  // worldBounds() as last computed: valid while the transform's world stamp and the local
  // size and offset are the ones it was computed from.
  struct BoundsCache {
    std::uint64_t stamp = 0;
    Vec3 size{0.0f}, offset{0.0f};
    Bounds bounds;
  };
  mutable BoundsCache boundsCache_;
  std::optional<Material> own_;  // in place: the first recolouring of a stair allocates nothing
  std::optional<Color32> override_;
  bool visible_ = false;
};

// A 3D text label (the "+N" points over the stairs). Faces the camera's forward direction,
// or, with faceCamera off, lies in its object's x-y plane and turns with it.
class TextMesh : public Component {
 public:
  explicit TextMesh(std::string text = {}, Color32 color = {255, 255, 255, 255}, float size = 1.0f)
      : Component(NoFrames{}), text(std::move(text)), color(color), characterSize(size) {}
  std::string text;
  Color32 color;
  float characterSize;  // world height of a line of text
  bool faceCamera = true;
  Vec3 drawOffset{0.0f};  // presentation only (a rising label): world units, not in positions
  bool drawnUnder = false;  // drawn before every other label (an ink copy behind one)
 protected:
  void attached() override;
  void detached() override;
};

// A shape drawn at a world placement of its own, for presentation only (a shadow, a spark):
// it follows no transform, takes no part in visibility or physics, and adds no object.
class Decal : public Component {
 public:
  explicit Decal(Shape shape = Shape::Cylinder) : Component(NoFrames{}), shape(shape) {}
  explicit Decal(std::shared_ptr<const MeshData> mesh) : Component(NoFrames{}), shape(Shape::Custom), mesh(std::move(mesh)) {}
  Shape shape;
  std::shared_ptr<const MeshData> mesh;  // what Shape::Custom draws
  Mat4 placement{1.0f};  // unit shape to world
  Color32 color{0, 0, 0, 0};  // alpha 0 draws nothing
  bool unlit = true;

 protected:
  void attached() override;
  void detached() override;
};

enum class ClearMode { Skybox, SolidColor };

class Camera : public Component {
 public:
  Camera() : Component(NoFrames{}) {}
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearPlane = 0.3f;
  float farPlane = 200.0f;
  ClearMode clearFlags = ClearMode::Skybox;
  Color32 backgroundColor{200, 225, 245, 255};
  bool fog = true;  // distance fog towards the background (the splash turns it off)
  int depth = 0;
  // Presentation only (a look cross-fading): the share, 0..1, of the sky that clearFlags
  // replaced still drawn, blended with the sky of clearFlags; the fog follows the same
  // blend, so every pixel lies between the two looks. 0: the sky of clearFlags alone.
  float previousSkyShare = 0.0f;

  Mat4 viewMatrix() const;
  Mat4 projectionMatrix(float aspect) const;
  // Projects a world point to screen pixels (origin top left); z is the view depth.
  Vec3 WorldToScreenPoint(const Vec3& world, int screenW, int screenH) const;
  bool SeesBounds(const Bounds& b, float aspect) const;

 protected:
  void attached() override;
  void detached() override;

 private:
  // A following camera moves every frame but seldom turns or zooms: its turn and its
  // projection are kept, each with the exact bits it was built from, and rebuilt by the same
  // arithmetic when any of them differs, so a kept matrix is the one a fresh build gives.
  struct KeptProjection {
    std::array<float, 4> from{};  // field of view, aspect, near, far
    Mat4 matrix{1.0f};
    bool valid = false;
  };
  struct KeptTurn {
    Vec3 from{0.0f};  // the local Euler angles of a camera without a parent
    Mat4 matrix{1.0f};
    bool valid = false;
  };
  Mat4 turnMatrix() const;
  mutable KeptProjection projection_;
  mutable KeptTurn turn_;
};

}  // namespace engine
