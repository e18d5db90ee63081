// The contact pass looks only at the colliders whose transform, shape, trigger flag or part
// in the pass changed since it last looked (and at the ones still moving). Two copies of one
// scene take the same random changes, frame by frame; in one of them a collider comes and
// goes every frame, which makes every pass start anew and look at every collider. Both must
// hear the same contacts, in the same order.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class Heard : public Component {
 public:
  explicit Heard(Log& log) : log_(&log) {}
  void onContactBegin(Collider& other) override { note("begin", other); }
  void onContactEnd(Collider& other) override { note("end", other); }

 private:
  void note(const char* what, Collider& other) {
    log_->push_back(std::to_string(engine().time().frameCount) + " " + gameObject().name() + " " + what + " " +
                    other.gameObject().name());
  }
  Log* log_;
};

// A track of stairs, each with a box, a post and a sphere standing on it, a trigger ball bouncing
// up the track under a carrier, and a slow trigger box sweeping down it.
class Scene {
 public:
  Scene(bool lookAtEveryCollider, unsigned seed) : lookAtEvery_(lookAtEveryCollider), rng_(seed) {
    track_ = &eng_.CreateObject("Track");
    for (int i = 0; i < 12; ++i) {
      GameObject& stair = make("Stair" + std::to_string(i), track_, {0.0f, 0.7f * i, 2.0f * i});
      stair.AddComponent<BoxCollider>(Vec3(3.0f, 0.2f, 1.2f));
      // A post at the stair's end, a second collider of the stair's own, after another component.
      stair.AddComponent<Heard>(log_);
      stair.AddComponent<SphereCollider>(0.3f).setCenter(Vec3(1.3f, 0.3f, 0.0f));
      stairs_.push_back(&stair);
      addLoose(stair);
      GameObject& gem = make("Gem" + std::to_string(i), &stair, {0.5f, 0.5f, 0.0f});
      gem.AddComponent<SphereCollider>(0.45f);
      loose_.push_back(&gem);
    }
    carrier_ = &make("Carrier", nullptr, {0.0f, 0.0f, 0.0f});
    ball_ = &make("Ball", carrier_, {0.0f, 0.5f, 0.0f});
    ball_->AddComponent<SphereCollider>(0.25f, true);
    GameObject& sweeper = make("Sweeper", nullptr, {0.0f, 4.0f, 24.0f});
    sweeper.AddComponent<BoxCollider>(Vec3(4.0f, 8.0f, 0.4f), true);
    sweeper_ = &sweeper;
  }

  void Frame() {
    const float t = static_cast<float>(frames_++);
    const float along = 0.1f * static_cast<float>(frames_ % 240);  // up the track, then back to its foot
    carrier_->transform().setLocalPosition({0.0f, 0.35f * along, along});
    ball_->transform().setLocalPosition({std::sin(t * 0.3f) * 1.2f, 0.1f + 0.8f * std::abs(std::sin(t * 0.5f)), 0.0f});
    sweeper_->transform().setLocalPosition({0.0f, 4.0f, 24.0f - 0.05f * static_cast<float>(frames_ % 500)});
    const int changes = pick(3) == 0 ? 1 + pick(2) : 0;
    for (int i = 0; i < changes; ++i) change();
    if (lookAtEvery_) {
      GameObject& probe = eng_.CreateObject("Probe");
      probe.transform().setLocalPosition({0.0f, -1000.0f, -1000.0f});
      probe.AddComponent<BoxCollider>();
      eng_.Destroy(probe);
    }
    eng_.Frame(1.0f / 60.0f, InputFrame{});
  }

  const Log& log() const { return log_; }

 private:
  GameObject& make(const std::string& name, GameObject* parent, Vec3 at) {
    GameObject& o = eng_.CreateObject(name, parent);
    o.transform().setLocalPosition(at);
    o.AddComponent<Heard>(log_);
    return o;
  }
  void addLoose(GameObject& stair) {
    GameObject& coin = make("Coin" + std::to_string(coins_++), &stair, {-0.6f, 0.5f, 0.0f});
    coin.AddComponent<BoxCollider>(Vec3(0.6f));
    loose_.push_back(&coin);
  }
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  GameObject& anyStair() { return *stairs_[pick(static_cast<int>(stairs_.size()))]; }
  GameObject& anyLoose() { return *loose_[pick(static_cast<int>(loose_.size()))]; }
  Collider& anyCollider() {
    GameObject& o = pick(3) == 0 ? anyStair() : anyLoose();
    return *o.GetComponent<Collider>();
  }

  void change() {
    switch (pick(11)) {
      case 0: {  // a stair recycled up the track, or nudged
        Transform& s = anyStair().transform();
        s.setLocalPosition(s.localPosition() + Vec3(0.0f, 0.0f, pick(2) ? 24.0f : between(-0.5f, 0.5f)));
        break;
      }
      case 1:  // every stair at once, through their parent
        track_->transform().setLocalPosition(track_->transform().localPosition() + Vec3(0.0f, between(-0.3f, 0.3f), 0.0f));
        break;
      case 2: {
        Collider& c = anyCollider();
        c.setEnabled(!c.enabled());
        break;
      }
      case 3: {
        GameObject& o = anyLoose();
        o.SetActive(!o.activeSelf());
        break;
      }
      case 4: {  // a new shape with no transform change
        Collider& c = anyCollider();
        if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
          if (pick(2)) box->setSize(Vec3(between(0.2f, 3.0f), between(0.2f, 1.5f), between(0.2f, 1.5f)));
          else box->setCenter(Vec3(0.0f, between(-0.5f, 0.5f), between(-0.5f, 0.5f)));
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
          sphere->setRadius(between(0.1f, 0.8f));
        }
        break;
      }
      case 5:  // onto another stair, kept where it was or taking its place there
        anyLoose().SetParent(&anyStair(), pick(2) == 0);
        break;
      case 6:
        eng_.physics().Teleport(anyStair(), Vec3(between(-1.0f, 1.0f), between(0.0f, 8.0f), between(0.0f, 24.0f)));
        break;
      case 7: {
        Collider& c = anyCollider();
        c.setTrigger(!c.isTrigger());
        break;
      }
      case 8: {  // gone at the end of the frame, its contacts with it; a new one in its place
        const std::size_t i = static_cast<std::size_t>(pick(static_cast<int>(loose_.size())));
        GameObject* doomed = loose_[i];
        loose_.erase(loose_.begin() + static_cast<std::ptrdiff_t>(i));
        eng_.Destroy(*doomed);
        addLoose(anyStair());
        break;
      }
      case 9: {
        Transform& s = anyStair().transform();
        s.setLocalScale(Vec3(between(0.5f, 1.5f), 1.0f, between(0.5f, 2.0f)));
        break;
      }
      default: {  // a stair that takes no part for a while
        GameObject& s = anyStair();
        s.SetActive(!s.activeSelf());
        break;
      }
    }
  }

  MemorySettings settings_;
  Engine eng_{EngineServices{&settings_}};
  bool lookAtEvery_;
  std::mt19937 rng_;
  Log log_;
  GameObject* track_ = nullptr;
  GameObject* carrier_ = nullptr;
  GameObject* ball_ = nullptr;
  GameObject* sweeper_ = nullptr;
  std::vector<GameObject*> stairs_, loose_;
  int coins_ = 0;
  int frames_ = 0;
};

int countOf(const Log& log, const std::string& what) {
  int n = 0;
  for (const std::string& line : log)
    if (line.find(what) != std::string::npos) ++n;
  return n;
}

class ReportedChanges : public ::testing::TestWithParam<unsigned> {};

TEST_P(ReportedChanges, HearWhatALookAtEveryColliderHears) {
  Scene reported(false, GetParam()), everyCollider(true, GetParam());
  for (int frame = 0; frame < 6000; ++frame) {
    reported.Frame();
    everyCollider.Frame();
    ASSERT_EQ(reported.log(), everyCollider.log()) << "frame " << frame;
  }
  // The scene does reach what it is made to test: contacts with stairs, boxes and spheres,
  // begun and ended, of both triggers.
  for (const char* what : {"Ball begin Stair", "Ball end Stair", "Ball begin Coin", "Ball end Coin", "Sweeper begin Stair",
                           "Sweeper end Stair", "begin Gem", "end Gem"})
    EXPECT_GT(countOf(reported.log(), what), 2) << what;
}

INSTANTIATE_TEST_SUITE_P(Seeds, ReportedChanges, ::testing::Values(1u, 2u, 3u));

// A collider that leaves the pass while touching a trigger, whichever way it leaves, is out of
// the contact (nothing heard while it is away) and is heard anew when it comes back: the pass
// learns of it through the object that turned, be it the collider's own, its parent, or an
// object with children of its own.
TEST(ContactParts, AColliderThatLeavesAndComesBackIsHeardAnew) {
  enum class Way { OwnObject, Parent, Disabled, OwnObjectWithChild, DisabledWhileInactive };
  for (const Way way : {Way::OwnObject, Way::Parent, Way::Disabled, Way::OwnObjectWithChild, Way::DisabledWhileInactive}) {
    SCOPED_TRACE(static_cast<int>(way));
    MemorySettings settings;
    Engine eng{EngineServices{&settings}};
    Log log;
    GameObject& ball = eng.CreateObject("Ball");
    ball.AddComponent<SphereCollider>(0.5f, true);
    ball.AddComponent<Heard>(log);
    GameObject& holder = eng.CreateObject("Holder");
    GameObject& stair = eng.CreateObject("Stair", &holder);
    auto& box = stair.AddComponent<BoxCollider>(Vec3(2.0f));
    if (way == Way::OwnObjectWithChild) eng.CreateObject("Coin", &stair).AddComponent<BoxCollider>(Vec3(0.1f)).transform().setLocalPosition({0.0f, -50.0f, 0.0f});
    auto turn = [&](bool on) {
      switch (way) {
        case Way::OwnObject: case Way::OwnObjectWithChild: stair.SetActive(on); break;
        case Way::Parent: holder.SetActive(on); break;
        case Way::Disabled: box.setEnabled(on); break;
        case Way::DisabledWhileInactive:  // back only once both are on again
          if (on) { box.setEnabled(true); eng.Frame(1.0f / 60.0f, InputFrame{}); stair.SetActive(true); }
          else { stair.SetActive(false); eng.Frame(1.0f / 60.0f, InputFrame{}); box.setEnabled(false); }
          break;
      }
    };
    eng.Frame(1.0f / 60.0f, InputFrame{});
    ASSERT_EQ(log, Log({"0 Ball begin Stair"}));
    turn(false);
    for (int i = 0; i < 3; ++i) eng.Frame(1.0f / 60.0f, InputFrame{});
    EXPECT_EQ(log, Log({"0 Ball begin Stair"})) << "heard while away";
    turn(true);
    eng.Frame(1.0f / 60.0f, InputFrame{});
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("Ball begin Stair"), std::string::npos) << log[1];
  }
}

}  // namespace
