// Camera math (view, projection, screen points, frustum), renderer bounds and the
// "became invisible" pass, through a real engine.
#include "engine/engine.h"
#include "engine/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class InvisibleCounter : public Component {
 public:
  int count = 0;
  void onBecameInvisible() override { ++count; }
};

constexpr int kW = 1080, kH = 1920;  // the default InputFrame screen
constexpr float kAspect = static_cast<float>(kW) / kH;

class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    camObject.transform().setLocalPosition(Vec3(0.0f, 1.0f, -10.0f));
  }
  void frame() { eng.Frame(1.0f / 60.0f, InputFrame{}); }
  GameObject& cube(const std::string& name, Vec3 at) {
    GameObject& o = eng.CreateObject(name);
    o.transform().setLocalPosition(at);
    o.AddComponent<MeshRenderer>(Shape::Box);
    o.AddComponent<InvisibleCounter>();
    return o;
  }

  MemorySettings settings;
  Engine eng{EngineServices{&settings}};
  GameObject& camObject = eng.CreateObject("Camera");
  Camera& cam = camObject.AddComponent<Camera>();
};

// ---------------------------------------------------------------- camera math

TEST_F(VisibilityTest, ScreenPointsHaveATopLeftOriginAndViewDepth) {
  const Vec3 ahead = cam.WorldToScreenPoint(Vec3(0.0f, 1.0f, 0.0f), kW, kH);
  EXPECT_NEAR(ahead.x, kW / 2.0f, 1e-2f);
  EXPECT_NEAR(ahead.y, kH / 2.0f, 1e-2f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);

  const Vec3 right = cam.WorldToScreenPoint(Vec3(1.0f, 1.0f, 0.0f), kW, kH);
  const Vec3 above = cam.WorldToScreenPoint(Vec3(0.0f, 2.0f, 0.0f), kW, kH);
  EXPECT_GT(right.x, kW / 2.0f);  // +x is on the right of an unturned camera
  EXPECT_LT(above.y, kH / 2.0f);  // up is towards the top of the screen
  // One unit up at ten units away fills tan(fov/2) * 10 of the half height.
  const float halfHeightUnits = std::tan(glm::radians(cam.fieldOfView / 2.0f)) * 10.0f;
  EXPECT_NEAR(kH / 2.0f - above.y, kH / 2.0f / halfHeightUnits, 0.5f);
}

TEST_F(VisibilityTest, ATurnedCameraLooksAlongItsOwnZ) {
  camObject.transform().setLocalEulerAngles(Vec3(0.0f, 90.0f, 0.0f));  // now looks along +x
  const Vec3 ahead = cam.WorldToScreenPoint(Vec3(5.0f, 1.0f, -10.0f), kW, kH);
  EXPECT_NEAR(ahead.x, kW / 2.0f, 1e-2f);
  EXPECT_NEAR(ahead.y, kH / 2.0f, 1e-2f);
  EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
  // Its own +x (world -z after the turn) is on the right.
  EXPECT_GT(cam.WorldToScreenPoint(Vec3(5.0f, 1.0f, -11.0f), kW, kH).x, kW / 2.0f);
  // The view matrix takes the camera's forward to GL's -z.
  const Vec4 eye = cam.viewMatrix() * Vec4(5.0f, 1.0f, -10.0f, 1.0f);
  EXPECT_NEAR(eye.z, -5.0f, 1e-4f);
}

struct Framing {
  const char* name;
  Vec3 centre;
  bool seen;
};

class Frustum : public VisibilityTest, public ::testing::WithParamInterface<Framing> {};

TEST_P(Frustum, BoundsAreSeenOnlyInsideTheViewVolume) {
  const Vec3 c = GetParam().centre;
  const Bounds b{c - Vec3(0.5f), c + Vec3(0.5f)};
  EXPECT_EQ(cam.SeesBounds(b, kAspect), GetParam().seen);
}

INSTANTIATE_TEST_SUITE_P(Boxes, Frustum,
                         ::testing::Values(Framing{"Ahead", {0.0f, 1.0f, 0.0f}, true},
                                           Framing{"Behind", {0.0f, 1.0f, -20.0f}, false},
                                           Framing{"PastTheFarPlane", {0.0f, 1.0f, 200.0f}, false},
                                           Framing{"FarToTheSide", {30.0f, 1.0f, 0.0f}, false},
                                           Framing{"StraddlingTheEdge", {3.5f, 1.0f, 0.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VisibilityTest, RendererBoundsEncloseTheTurnedShape) {
  GameObject& o = cube("Stair", Vec3(1.0f, 0.0f, 0.0f));
  o.transform().setLocalScale(Vec3(2.0f, 1.0f, 1.0f));
  o.transform().setLocalEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
  const Bounds b = o.GetComponent<MeshRenderer>()->worldBounds();
  const float half = (1.0f + 0.5f) * std::sqrt(0.5f);  // both half sides projected on x and z
  EXPECT_NEAR(b.min.x, 1.0f - half, 1e-5f);
  EXPECT_NEAR(b.max.x, 1.0f + half, 1e-5f);
  EXPECT_NEAR(b.max.z, half, 1e-5f);
  EXPECT_NEAR(b.max.y, 0.5f, 1e-5f);

  // The renderer's own size and offset shape the box too (in the object's frame).
  auto& r = *o.GetComponent<MeshRenderer>();
  r.localSize = Vec3(1.0f, 3.0f, 1.0f);
  r.localOffset = Vec3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(r.worldBounds().max.y, 2.5f, 1e-5f);
  EXPECT_NEAR(r.worldBounds().min.y, -0.5f, 1e-5f);
}

// The box is the one the eight corners through the full matrix product give, bit for bit,
// over seeded placements of a renderer on a turned, scaled parent (culling answers hang on
// it), including the extremes: a flattened side, a minus-zero offset, huge and tiny sizes.
TEST_F(VisibilityTest, RendererBoundsAreTheFullProductsCornersBitForBit) {
  GameObject& parent = eng.CreateObject("Parent");
  GameObject& o = cube("Piece", Vec3(0.0f));
  o.SetParent(&parent);
  auto& r = *o.GetComponent<MeshRenderer>();
  std::uint32_t state = 12345u;
  auto next = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  auto vec = [&](float lo, float hi) { return Vec3(next(lo, hi), next(lo, hi), next(lo, hi)); };
  for (int n = 0; n < 400; ++n) {
    parent.transform().setLocalPosition(vec(-500.0f, 500.0f));
    parent.transform().setLocalEulerAngles(vec(0.0f, 360.0f));
    parent.transform().setLocalScale(vec(0.1f, 3.0f));
    o.transform().setLocalPosition(vec(-5.0f, 5.0f));
    o.transform().setLocalEulerAngles(n % 4 == 0 ? Vec3(0.0f) : vec(-720.0f, 720.0f));
    r.localSize = n % 7 == 0 ? Vec3(0.0f, 1.0f, 1e-30f) : n % 11 == 0 ? vec(1e4f, 1e6f) : vec(0.01f, 4.0f);
    r.localOffset = n % 5 == 0 ? Vec3(-0.0f, 0.0f, -0.0f) : vec(-1.0f, 1.0f);
    const Mat4 m = r.meshMatrix();
    Bounds want{Vec3(INFINITY), Vec3(-INFINITY)};
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      const Vec3 w(m * Vec4(corner, 1.0f));
      want.min = glm::min(want.min, w);
      want.max = glm::max(want.max, w);
    }
    const Bounds got = r.worldBounds();
    ASSERT_EQ(std::memcmp(&got.min, &want.min, sizeof(Vec3)), 0) << "placement " << n;
    ASSERT_EQ(std::memcmp(&got.max, &want.max, sizeof(Vec3)), 0) << "placement " << n;
  }
}

// ---------------------------------------------------------------- became invisible

struct LosingSight {
  const char* name;
  std::function<void(GameObject& cube, GameObject& camera)> hide;
};

class BecameInvisible : public VisibilityTest, public ::testing::WithParamInterface<LosingSight> {};

TEST_P(BecameInvisible, RaisedOnceWhenAVisibleRendererStopsBeingSeen) {
  GameObject& o = cube("Coin", Vec3(0.0f, 1.0f, 0.0f));
  auto& counter = *o.GetComponent<InvisibleCounter>();
  frame();
  ASSERT_TRUE(o.GetComponent<MeshRenderer>()->isVisible());

  GetParam().hide(o, camObject);
  frame();
  frame();
  frame();
  EXPECT_FALSE(o.GetComponent<MeshRenderer>()->isVisible());
  EXPECT_EQ(counter.count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BecameInvisible,
    ::testing::Values(
        LosingSight{"MovedOutOfTheFrustum", [](GameObject& c, GameObject&) { c.transform().setLocalPosition(Vec3(100.0f, 1.0f, 0.0f)); }},
        LosingSight{"Deactivated", [](GameObject& c, GameObject&) { c.SetActive(false); }},
        LosingSight{"RendererDisabled", [](GameObject& c, GameObject&) { c.GetComponent<MeshRenderer>()->setEnabled(false); }},
        LosingSight{"CameraDeactivated", [](GameObject&, GameObject& cam) { cam.SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VisibilityTest, ARendererNeverSeenRaisesNothing) {
  GameObject& o = cube("Behind", Vec3(0.0f, 1.0f, -30.0f));
  frame();
  o.transform().setLocalPosition(Vec3(50.0f, 1.0f, -30.0f));
  frame();
  o.SetActive(false);
  frame();
  EXPECT_EQ(o.GetComponent<InvisibleCounter>()->count, 0);
}

TEST_F(VisibilityTest, SeenAgainAfterLeavingRaisesAgainOnTheNextExit) {
  GameObject& o = cube("Stair", Vec3(0.0f, 1.0f, 0.0f));
  auto& counter = *o.GetComponent<InvisibleCounter>();
  for (int round = 0; round < 2; ++round) {
    o.transform().setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    frame();
    o.transform().setLocalPosition(Vec3(100.0f, 1.0f, 0.0f));
    frame();
  }
  EXPECT_EQ(counter.count, 2);
}

// Only objects with a listener are tested; the list of them follows renderers and listeners
// added in either order, listeners inherited from a base class, and ones destroyed.
class InheritedCounter : public InvisibleCounter {};

TEST_F(VisibilityTest, ListenersAreFoundWhicheverComesFirst) {
  GameObject& silent = eng.CreateObject("Silent");
  silent.AddComponent<MeshRenderer>(Shape::Box);
  GameObject& late = eng.CreateObject("LateListener");
  late.AddComponent<MeshRenderer>(Shape::Box);
  GameObject& first = eng.CreateObject("ListenerFirst");
  auto& inherited = first.AddComponent<InheritedCounter>();
  GameObject& child = eng.CreateObject("ChildListener", &silent);  // not the renderer's object
  auto& childCounter = child.AddComponent<InvisibleCounter>();
  frame();
  auto& lateCounter = late.AddComponent<InvisibleCounter>();
  first.AddComponent<MeshRenderer>(Shape::Box);
  frame();
  EXPECT_FALSE(silent.GetComponent<MeshRenderer>()->isVisible());  // no listener: not tested
  EXPECT_TRUE(late.GetComponent<MeshRenderer>()->isVisible());
  EXPECT_TRUE(first.GetComponent<MeshRenderer>()->isVisible());

  for (GameObject* o : {&silent, &late, &first}) o->transform().setLocalPosition(Vec3(100.0f, 0.0f, 0.0f));
  frame();
  EXPECT_EQ(lateCounter.count, 1);
  EXPECT_EQ(inherited.count, 1);
  EXPECT_EQ(childCounter.count, 0);
}

TEST_F(VisibilityTest, ADestroyedListenerIsNoLongerTested) {
  GameObject& o = cube("Coin", Vec3(0.0f, 1.0f, 0.0f));
  GameObject& other = cube("Stair", Vec3(0.0f, 1.0f, 0.0f));
  frame();
  eng.Destroy(o);
  frame();  // destroyed at the end of this frame
  other.transform().setLocalPosition(Vec3(100.0f, 0.0f, 0.0f));
  frame();  // the pass walks the rebuilt list: the freed renderer is not in it
  EXPECT_EQ(other.GetComponent<InvisibleCounter>()->count, 1);
}

TEST_F(VisibilityTest, DestroyedRenderersLeaveTheEngine) {
  GameObject& o = cube("Coin", Vec3(0.0f, 1.0f, 0.0f));
  frame();
  ASSERT_EQ(eng.renderers().size(), 1u);
  eng.Destroy(o);
  frame();
  frame();
  EXPECT_TRUE(eng.renderers().empty());
}

// The lists the renderer draws from keep the order things were made in when some leave (a
// decal drawn out of turn blends wrongly), whichever of them leave and in whatever order.
TEST_F(VisibilityTest, DestroyedDrawablesLeaveTheirListsInOrder) {
  struct Case {
    const char* name;
    std::vector<int> leaving;  // indices of the six made, in the order destroyed
  };
  const Case cases[] = {
      {"the first", {0}}, {"the last", {5}}, {"two in the middle", {3, 1}},
      {"all but one, front first", {0, 1, 2, 4, 5}}, {"every one, back first", {5, 4, 3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GameObject*> made;
    std::vector<Decal*> decals;
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 6; ++i) {
      GameObject& o = eng.CreateObject("Piece" + std::to_string(i));
      decals.push_back(&o.AddComponent<Decal>());
      renderers.push_back(&o.AddComponent<MeshRenderer>(Shape::Box));
      made.push_back(&o);
    }
    for (int i : c.leaving) {
      eng.Destroy(*made[static_cast<std::size_t>(i)]);
      frame();
      decals[static_cast<std::size_t>(i)] = nullptr;
      renderers[static_cast<std::size_t>(i)] = nullptr;
    }
    std::erase(decals, nullptr);
    std::erase(renderers, nullptr);
    EXPECT_EQ(eng.decals(), decals);
    EXPECT_EQ(eng.renderers(), renderers);
    for (Decal* d : decals) eng.Destroy(d->gameObject());  // the ones left
    frame();
    EXPECT_TRUE(eng.decals().empty());
  }
}

// ---------------------------------------------------------------- kept camera matrices

// The view and projection as built from scratch, with no kept part.
Mat4 FreshView(const Camera& c) {
  const Mat4 placement = glm::translate(Mat4(1.0f), c.transform().position()) * glm::mat4_cast(c.transform().rotation());
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}
Mat4 FreshProjection(const Camera& c, float aspect) {
  return glm::perspective(glm::radians(c.fieldOfView), aspect, c.nearPlane, c.farPlane);
}
bool SameBits(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

// A camera keeps its turn and projection between frames; whatever changes, what it answers
// is what a build from scratch gives, bit for bit (a culling answer a bit off can end a run).
TEST_F(VisibilityTest, KeptViewAndProjectionEqualAFreshBuildAfterEveryChange) {
  GameObject& rig = eng.CreateObject("Rig");
  rig.transform().setLocalEulerAngles(Vec3(0.0f, 30.0f, 0.0f));
  struct Change {
    const char* name;
    std::function<void()> apply;
    float aspect;
  };
  const Change changes[] = {
      {"nothing", [] {}, kAspect},
      {"moved", [&] { camObject.transform().setLocalPosition(Vec3(0.5f, 8.0f, -3.0f)); }, kAspect},
      {"pitched down", [&] { camObject.transform().setLocalEulerAngles(Vec3(10.0f, 0.0f, 0.0f)); }, kAspect},
      {"moved again, same turn", [&] { camObject.transform().setLocalPosition(Vec3(0.5f, 8.7f, -1.0f)); }, kAspect},
      {"turned back to level", [&] { camObject.transform().setLocalEulerAngles(Vec3(0.0f)); }, kAspect},
      {"turned to minus zero", [&] { camObject.transform().setLocalEulerAngles(Vec3(-0.0f, 0.0f, 0.0f)); }, kAspect},
      {"zoomed", [&] { cam.fieldOfView = 45.0f; }, kAspect},
      {"a nearer near plane", [&] { cam.nearPlane = 0.1f; }, kAspect},
      {"a farther far plane", [&] { cam.farPlane = 500.0f; }, kAspect},
      {"a landscape screen", [] {}, 1920.0f / 1080.0f},
      {"put on a turned rig", [&] { camObject.SetParent(&rig); }, kAspect},
      {"the rig turned", [&] { rig.transform().setLocalEulerAngles(Vec3(0.0f, 60.0f, 5.0f)); }, kAspect},
      {"taken off the rig", [&] { camObject.SetParent(nullptr); }, kAspect},
      {"turned after the rig", [&] { camObject.transform().setLocalEulerAngles(Vec3(10.0f, 0.0f, 0.0f)); }, kAspect},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply();
    frame();
    EXPECT_TRUE(SameBits(cam.viewMatrix(), FreshView(cam)));
    EXPECT_TRUE(SameBits(cam.projectionMatrix(c.aspect), FreshProjection(cam, c.aspect)));
  }
}

}  // namespace
