// World transforms follow every change up the chain, however the fields were written.
#include "engine/engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

bool near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-4f; }

TEST(Transform, WorldValuesFollowDirectWritesUpTheChainAndReparenting) {
  MemorySettings settings;
  Engine e{EngineServices{&settings}};
  GameObject& grand = e.CreateObject("Grand");
  GameObject& parent = e.CreateObject("Parent", &grand);
  GameObject& child = e.CreateObject("Child", &parent);
  child.transform().localPosition = {1, 0, 0};
  EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));

  grand.transform().localPosition = {0, 5, 0};  // a write two levels up
  EXPECT_TRUE(near(child.transform().position(), {1, 5, 0}));
  parent.transform().localEulerAngles = {0, 0, 90};  // turns the child about the parent
  EXPECT_TRUE(near(child.transform().position(), {0, 6, 0}));
  parent.transform().localScale = Vec3(2.0f);
  EXPECT_TRUE(near(child.transform().position(), {0, 7, 0}));
  EXPECT_TRUE(near(child.transform().lossyScale(), Vec3(2.0f)));

  child.SetParent(nullptr);  // without keeping the world position: local becomes world
  EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));
  child.SetParent(&grand, true);  // keeping it
  EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));
  grand.transform().localPosition = {0, 0, 3};
  EXPECT_TRUE(near(child.transform().position(), {1, -5, 3}));

  child.transform().setPosition({4, 4, 4});
  EXPECT_TRUE(near(child.transform().position(), {4, 4, 4}));
  child.transform().anchorOffset = {1, 0, 0};
  EXPECT_TRUE(near(child.transform().position(), {5, 4, 4}));
}

TEST(Transform, RendererBoundsFollowTheirObject) {
  MemorySettings settings;
  Engine e{EngineServices{&settings}};
  GameObject& parent = e.CreateObject("Parent");
  GameObject& box = e.CreateObject("Box", &parent);
  auto& r = box.AddComponent<MeshRenderer>(Shape::Box);
  r.localSize = {2, 1, 1};
  EXPECT_TRUE(near(r.worldBounds().max, {1, 0.5f, 0.5f}));
  parent.transform().localPosition = {10, 0, 0};
  EXPECT_TRUE(near(r.worldBounds().max, {11, 0.5f, 0.5f}));
  r.localSize = {4, 1, 1};
  EXPECT_TRUE(near(r.worldBounds().max, {12, 0.5f, 0.5f}));
  auto& c = box.AddComponent<BoxCollider>(Vec3(1.0f));
  parent.transform().localPosition = {0, 0, 0};
  EXPECT_TRUE(near(c.worldBounds().center(), {0, 0, 0}));
  c.center = {0, 2, 0};
  EXPECT_TRUE(near(c.worldBounds().center(), {0, 2, 0}));
}

}  // namespace
