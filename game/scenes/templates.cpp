#include "scenes/templates.h"

#include "challenge/challenge_ball_controller.h"
#include "challenge/challenge_stair_movement.h"
#include "gameplay/ball_controller.h"
#include "gameplay/ball_carrier.h"
#include "gameplay/ball_bounce.h"
#include "gameplay/effect_script.h"
#include "gameplay/stair_lanes.h"
#include "gameplay/stair_movement.h"
#include "look/ball_look.h"
#include "look/point_pop.h"
#include "look/shapes.h"
#include "look/stair_shine.h"
#include "core/palette.h"

#include <array>
#include <memory>
#include <string>

namespace game::scenes {
namespace {

// Makes a child of the stair and switches it off before the caller adds a renderer or collider.
// The position is relative to the stair's centre, not to its top.
engine::GameObject& laneObject(engine::GameObject& stair, const std::string& name, const char* tag, engine::Vec3 pos) {
  engine::GameObject& obj = stair.engine().CreateObject(name, &stair);
  obj.setTag(tag);
  obj.transform().setLocalPosition(pos);
  obj.SetActive(false);  // drawn by the stair
  return obj;
}

// Rise: fast start, slow at the top; fall: slow start, fast at the bottom. Both 0 at 0, 1 at 1.
engine::Curve riseCurve() { return engine::Curve({{0, 0, 2, 2}, {1, 1, 0, 0}}); }
engine::Curve fallCurve() { return engine::Curve({{0, 0, 0, 0}, {1, 1, 2, 2}}); }

// What every stair of a ring is built from, made once for the template: the materials it
// draws with (a renderer recoloured later takes its own copy, MeshRenderer::material, so
// none is written through) and the names of its lanes' objects.
struct StairParts {
  std::shared_ptr<engine::Material> block, obstacle, coin, diamond;
  struct LaneNames {
    std::string obstacle, coin, diamond, point;
  };
  std::array<LaneNames, kLaneCount> lanes;
};
std::shared_ptr<engine::Material> colouredMaterial(engine::Color32 color) {
  return std::make_shared<engine::Material>(engine::Material{color, {}, false});
}
StairParts stairParts() {
  StairParts parts{colouredMaterial(palette::Stair), colouredMaterial(palette::Obstacle), colouredMaterial(palette::Coin),
                   colouredMaterial(palette::Diamond), {}};
  for (int i = 0; i < kLaneCount; ++i) {
    const std::string lane(1, kLaneChar[i]);
    parts.lanes[i] = {"Obstacle" + lane, "Coin" + lane, "Diamond" + lane, "Point" + lane};
  }
  return parts;
}

engine::MeshRenderer& addMesh(engine::GameObject& obj, std::shared_ptr<const engine::MeshData> mesh,
                              std::shared_ptr<engine::Material> material) {
  auto& renderer = obj.AddComponent<engine::MeshRenderer>(engine::Shape::Custom, std::move(material));
  renderer.mesh = std::move(mesh);
  return renderer;
}

// The stair's block, before its mode's stair component, which finds it.
void stairBlock(engine::GameObject& stair, const StairParts& parts) {
  stair.setTag("Stair");
  auto& block = stair.AddComponent<engine::MeshRenderer>(engine::Shape::Box, parts.block);
  block.localSize = kStairSize;
  stair.AddComponent<engine::BoxCollider>(kStairSize);
}

// The stair's shine and its lanes, one body for every mode: a challenge has no diamonds and
// no point labels.
void stairLanes(engine::GameObject& stair, StairLanes& steps, bool challenge, const StairParts& parts) {
  steps.coinColor = palette::Coin;
  auto& shine = stair.AddComponent<StairShine>();
  steps.obstacleCont.reserve(kLaneCount);
  steps.coinCont.reserve(kLaneCount);
  shine.coins.reserve(kLaneCount);
  if (!challenge) {
    steps.diamondCont.reserve(kLaneCount);
    steps.points.reserve(kLaneCount);
    shine.diamonds.reserve(kLaneCount);
  }
  const float top = kStairSize.y * 0.5f;
  for (int i = 0; i < kLaneCount; ++i) {
    const StairParts::LaneNames& names = parts.lanes[i];
    const float x = kLaneX[i];

    auto& obstacle = laneObject(stair, names.obstacle, "Obstacle", {x, top + 0.3f, kLaneZ});
    addMesh(obstacle, look::BevelledBoxMesh(), parts.obstacle).localSize = {0.8f, 0.6f, 0.6f};
    obstacle.AddComponent<engine::BoxCollider>(engine::Vec3(0.8f, 0.6f, 0.6f));
    steps.obstacleCont.push_back(&obstacle);

    auto& coin = laneObject(stair, names.coin, "Coin", {x, top + 0.45f, kLaneZ});
    coin.transform().setLocalEulerAngles({90, 0, 0});  // the disc faces the camera
    auto& disc = addMesh(coin, look::CoinMesh(), parts.coin);
    disc.localSize = {0.6f, 0.1f, 0.6f};
    shine.coins.push_back(&disc);
    coin.AddComponent<engine::BoxCollider>(engine::Vec3(0.6f));
    steps.coinCont.push_back(&coin);

    if (challenge) continue;
    auto& diamond = laneObject(stair, names.diamond, "Diamond", {x, top + 0.5f, kLaneZ});
    auto& gem = addMesh(diamond, look::GemMesh(), parts.diamond);
    gem.localSize = {0.5f, 0.6f, 0.5f};
    shine.diamonds.push_back(&gem);
    diamond.AddComponent<engine::BoxCollider>(engine::Vec3(0.6f));
    steps.diamondCont.push_back(&diamond);

    auto& point = laneObject(stair, names.point, "Untagged", {x, top + 1.6f, kLaneZ});
    steps.points.push_back(&point.AddComponent<engine::TextMesh>("+2", palette::PointLabel, 0.6f));
    AddPointPop(point);
  }
}

}  // namespace

template <Mode M>
engine::ObjectTemplate StairTemplate() {
  return {"Stair", [parts = stairParts()](engine::GameObject& stair) {
            stairBlock(stair, parts);
            stairLanes(stair, stair.AddComponent<typename ModeTypes<M>::Stair>(), ModeTraits<M>::challenge, parts);
          }};
}

template <Mode M>
engine::ObjectTemplate BallTemplate(engine::ObjectTemplate smoke) {
  return {"Ball", [smoke](engine::GameObject& ball) {
            auto& look = ball.AddComponent<engine::MeshRenderer>(engine::Shape::Sphere, palette::Ball);
            look.localSize = engine::Vec3(kBallRadius * 2.0f);
            // The radius is 0.55 against 0.5 drawn, so contact reaches 0.05 beyond the visible
            // surface.
            ball.AddComponent<engine::SphereCollider>(kBallTrigger, true);
            ball.AddComponent<engine::Rigidbody>().useGravity = false;
            auto& bounce = ball.AddComponent<typename ModeTypes<M>::Bounce>();
            bounce.ball_goes_up_curve = riseCurve();
            bounce.ball_goes_down_curve = fallCurve();
            auto& rules = ball.AddComponent<typename ModeTypes<M>::Contacts>();
            rules.smokeParticle = smoke;
            rules.coinColor = {palette::CoinLeft, palette::CoinTouched};
            AddBallLook<M>(ball, BallLookDefinition{.stairSize = kStairSize, .radius = kBallRadius});
          }};
}

template <Mode M>
engine::ObjectTemplate CarrierTemplate() {
  return {"BallParent", [](engine::GameObject& carrier) {
            auto& pace = carrier.AddComponent<typename ModeTypes<M>::Carrier>();
            // Two steps make a stair, so stairs are 0.7 up and 2 forward from each other, which
            // leaves a gap of 0.2 behind a block 1.8 deep. A change of stair spacing has to be
            // matched here.
            pace.moving_speed_in_y = 0.35f;  // half a stair up per step
            pace.moving_speed_in_z = 1.0f;   // half a stair forward per step
            pace.duration_multipler = 2.0f;
            pace.setEnabled(false);  // the ball enables it when its bounce starts
          }};
}

template <Mode M>
engine::ObjectTemplate SmokeTemplate() {
  return {"Smoke", [](engine::GameObject& smoke) {
            smoke.AddComponent<typename ModeTypes<M>::Burst>();
            // Loose debris around the centre for the burst to scatter.
            static constexpr engine::Vec3 kPieces[] = {{0.3f, 0.1f, 0.0f}, {-0.3f, 0.1f, 0.1f}, {0.0f, 0.2f, 0.3f},
                                                       {0.1f, -0.1f, -0.3f}, {-0.2f, 0.3f, -0.1f}, {0.25f, 0.35f, 0.2f}};
            int i = 0;
            for (const auto& p : kPieces) {
              // The pieces are children of the burst, so their offsets follow wherever it is
              // placed. Each has its own body and can fly separately.
              auto& piece = smoke.engine().CreateObject("Debris" + std::to_string(i++), &smoke);
              piece.transform().setLocalPosition(p);
              piece.AddComponent<engine::MeshRenderer>(engine::Shape::Box, palette::Debris).localSize = engine::Vec3(0.22f);
              piece.AddComponent<engine::BoxCollider>(engine::Vec3(0.22f));
              piece.AddComponent<engine::Rigidbody>().mass = 0.05f;  // light: one step of the push throws it
            }
          }};
}

engine::ObjectTemplate WinnerStairTemplate() {
  return {"WinnerStair", [](engine::GameObject& winner) {
            winner.setTag("WinnerStair");
            const engine::Vec3 size{kStairSize.x, kStairSize.y, kStairSize.z * 1.6f};  // a wide landing
            winner.AddComponent<engine::MeshRenderer>(engine::Shape::Box, palette::WinnerStair).localSize = size;
            winner.AddComponent<engine::BoxCollider>(size);
            // Gold posts at the corners and a diamond over the middle mark the finish from afar.
            const float top = size.y * 0.5f;
            for (float x : {-2.2f, 2.2f}) {
              auto& post = winner.engine().CreateObject("Post", &winner);
              post.transform().setLocalPosition({x, top + 0.9f, 0.0f});
              post.AddComponent<engine::MeshRenderer>(engine::Shape::Cylinder, palette::Gold).localSize = {0.25f, 1.8f, 0.25f};
            }
            auto& gem = winner.engine().CreateObject("Trophy", &winner);
            gem.transform().setLocalPosition({0.0f, top + 2.2f, 0.0f});
            gem.AddComponent<engine::MeshRenderer>(look::GemMesh(), palette::Diamond).localSize = {0.9f, 1.1f, 0.9f};
          }};
}

#define SKYSTEP_RUN_TEMPLATES(_, M)                                         \
  template engine::ObjectTemplate StairTemplate<M>();                       \
  template engine::ObjectTemplate BallTemplate<M>(engine::ObjectTemplate);  \
  template engine::ObjectTemplate CarrierTemplate<M>();                     \
  template engine::ObjectTemplate SmokeTemplate<M>();
SKYSTEP_EACH_MODE(SKYSTEP_RUN_TEMPLATES, _)
#undef SKYSTEP_RUN_TEMPLATES

}  // namespace game::scenes
