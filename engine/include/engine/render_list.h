// What the front end draws for one frame, built from the engine's state after the frame.
// Data flows one way: the engine fills this value; the platform renders it.
#pragma once

#include "engine/math.h"
#include "engine/render.h"
#include "engine/ui.h"

#include <string>
#include <vector>

namespace engine {

class Engine;

struct RenderList {
  struct View {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 eye{0.0f};
    float skyBoxShare = 0.0f;  // 1: the sky box alone, 0: the background colour, between: both blended
    Color32 background{0, 0, 0, 255};
    float farPlane = 200.0f;
    bool fog = true;
  };
  struct MeshItem {
    Shape shape = Shape::Box;
    std::shared_ptr<const MeshData> mesh;  // with Shape::Custom
    Mat4 model{1.0f};
    Color32 color{};
    std::string texture;  // empty for none
    bool unlit = false;
  };
  struct TextItem {  // 3D text label
    Mat4 model{1.0f};
    std::string text;
    Color32 color{};
    float size = 1.0f;
    bool faceCamera = true;  // else laid in the model's x-y plane
  };
  enum class UiKind { Rect, Sprite, Sphere, Text };  // Sphere: a sprite wrapped round a lit sphere
  struct UiItem {  // in draw order, screen pixels, top-left origin
    UiKind kind = UiKind::Rect;
    Vec4 rect{0.0f};  // x, y, w, h
    Color32 color{};
    std::string sprite;  // texture name for sprites
    std::string text;
    float fontSize = 0.0f;  // pixels
    TextAlign align = TextAlign::Center;
    float cornerRadius = 0.0f;  // pixels
    bool bold = true;
    Color32 outline{0, 0, 0, 0};  // text: a ring of ink round the letters (alpha 0: none)
    float outlineWidth = 0.0f;    // pixels
  };

  int screenWidth = 0, screenHeight = 0;
  std::vector<View> views;  // by camera depth
  std::vector<MeshItem> meshes;
  std::vector<TextItem> texts;
  std::vector<UiItem> ui;

  void clear() {
    views.clear();
    meshes.clear();
    texts.clear();
    ui.clear();
  }
};

// Fills list with every active renderer, text label, camera and UI element (reuses its
// storage), then the engine's UI afterimage on top.
void BuildRenderList(Engine& engine, int screenWidth, int screenHeight, RenderList& list);

// The items one UI element draws (its image, then its label) as BuildRenderList draws them,
// whether or not it is active: presentation can redraw an element after it has gone (a menu
// fading out) through the engine's UI afterimage.
void AppendUiElement(const Ui& ui, GameObject& obj, std::vector<RenderList::UiItem>& out);

}  // namespace engine
