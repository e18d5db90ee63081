// World transforms follow every change up the chain, however the fields were written.
#include "engine/engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

bool near(const Vec3& a, const Vec3& b) { return glm::distance(a, b) < 1e-4f; }

// Three generations: grand, parent, child.
class Chain : public ::testing::Test {
 protected:
  MemorySettings settings;
  Engine e{EngineServices{&settings}};
  GameObject& grand = e.CreateObject("Grand");
  GameObject& parent = e.CreateObject("Parent", &grand);
  GameObject& child = e.CreateObject("Child", &parent);
};

TEST_F(Chain, WorldValuesFollowDirectWritesUpTheChainAndReparenting) {
  child.transform().setLocalPosition({1, 0, 0});
  EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));

  grand.transform().setLocalPosition({0, 5, 0});  // a write two levels up
  EXPECT_TRUE(near(child.transform().position(), {1, 5, 0}));
  parent.transform().setLocalEulerAngles({0, 0, 90});  // turns the child about the parent
  EXPECT_TRUE(near(child.transform().position(), {0, 6, 0}));
  parent.transform().setLocalScale(Vec3(2.0f));
  EXPECT_TRUE(near(child.transform().position(), {0, 7, 0}));
  EXPECT_TRUE(near(child.transform().lossyScale(), Vec3(2.0f)));

  child.SetParent(nullptr);  // without keeping the world position: local becomes world
  EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));
  child.SetParent(&grand, true);  // keeping it
  EXPECT_TRUE(near(child.transform().position(), {1, 0, 0}));
  grand.transform().setLocalPosition({0, 0, 3});
  EXPECT_TRUE(near(child.transform().position(), {1, -5, 3}));

  child.transform().setPosition({4, 4, 4});
  EXPECT_TRUE(near(child.transform().position(), {4, 4, 4}));
  child.transform().setAnchorOffset({1, 0, 0});
  EXPECT_TRUE(near(child.transform().position(), {5, 4, 4}));
}

// Writes mark the subtree below for recomputation; a read in between that refreshes only the
// upper part must not hide a later write from the lower part.
TEST_F(Chain, AWriteReachesDescendantsAfterOnlyPartOfTheChainWasRead) {
  child.transform().setLocalPosition({1, 0, 0});
  ASSERT_TRUE(near(child.transform().position(), {1, 0, 0}));
  const std::uint64_t stamp = child.transform().worldStamp();

  parent.transform().setLocalPosition({0, 2, 0});
  ASSERT_TRUE(near(parent.transform().position(), {0, 2, 0}));  // the child is not read here
  grand.transform().setLocalPosition({0, 0, 3});
  EXPECT_TRUE(near(child.transform().position(), {1, 2, 3}));
  EXPECT_TRUE(near(Vec3(child.transform().localToWorld()[3]), {1, 2, 3}));
  EXPECT_NE(child.transform().worldStamp(), stamp);

  GameObject& other = e.CreateObject("Other");
  other.transform().setLocalPosition({-5, 0, 0});
  ASSERT_TRUE(near(other.transform().position(), {-5, 0, 0}));
  parent.SetParent(&other);  // the subtree moves under a parent whose matrix is already known
  EXPECT_TRUE(near(child.transform().position(), {-4, 2, 0}));
}

TEST(Transform, RendererBoundsFollowTheirObject) {
  MemorySettings settings;
  Engine e{EngineServices{&settings}};
  GameObject& parent = e.CreateObject("Parent");
  GameObject& box = e.CreateObject("Box", &parent);
  auto& r = box.AddComponent<MeshRenderer>(Shape::Box);
  r.localSize = {2, 1, 1};
  EXPECT_TRUE(near(r.worldBounds().max, {1, 0.5f, 0.5f}));
  parent.transform().setLocalPosition({10, 0, 0});
  EXPECT_TRUE(near(r.worldBounds().max, {11, 0.5f, 0.5f}));
  r.localSize = {4, 1, 1};
  EXPECT_TRUE(near(r.worldBounds().max, {12, 0.5f, 0.5f}));
  auto& c = box.AddComponent<BoxCollider>(Vec3(1.0f));
  parent.transform().setLocalPosition({0, 0, 0});
  EXPECT_TRUE(near(c.worldBounds().center(), {0, 0, 0}));
  c.setCenter({0, 2, 0});
  EXPECT_TRUE(near(c.worldBounds().center(), {0, 2, 0}));
}

}  // namespace
