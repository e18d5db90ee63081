/*
 * Maps a tween's progress in 0..1 to an eased value. Evaluate pins both ends and hands the inside
 * to evaluateInside, which picks the formula, so the helpers may assume 0 < t < 1. Each in-out
 * curve joins two half-size pieces that meet at 0.5. A name table, indexed by the enum value,
 * converts curves to and from text.
 */
#include "engine/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

float power(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// The polynomial family (quad .. quint), n the power.
float inPow(float t, int n) { return power(t, n); }
// The in curve turned about the centre, 1 - in(1 - t): it starts fast and settles slowly.
float outPow(float t, int n) { return 1.0f - power(1.0f - t, n); }
float inOutPow(float t, int n) {
  // The factor 2^(n-1) brings the first half to exactly 0.5 at the middle. For n = 3, t = 0.25
  // gives 4 * 0.015625 = 0.0625, and t = 0.75 gives 0.9375.
  return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(-2.0f * t + 2.0f, n) / 2.0f;
}

float inExpo(float t) { return std::exp2(10.0f * t - 10.0f); }
float outExpo(float t) { return 1.0f - std::exp2(-10.0f * t); }
float inOutExpo(float t) {
  return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

// The root needs |t| <= 1, which the clamping in Evaluate ensures.
float inCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float outCirc(float t) { return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f)); }
float inOutCirc(float t) {
  const float u = 2.0f * t;
  return t < 0.5f ? (1.0f - std::sqrt(1.0f - u * u)) / 2.0f
                  : (std::sqrt(1.0f - (u - 2.0f) * (u - 2.0f)) + 1.0f) / 2.0f;
}

// Negative until t is about 0.63, dipping to roughly -0.1 near t = 0.42 before rising to 1.
float inBack(float t) { return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t; }
float outBack(float t) {
  const float u = t - 1.0f;
  return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
}
float inOutBack(float t) {
  const float c = kBackOvershoot * 1.525f;  // the in-out overshoot, so each half overshoots alike
  const float u = 2.0f * t;
  return t < 0.5f ? (u * u * ((c + 1.0f) * u - c)) / 2.0f
                  : ((u - 2.0f) * (u - 2.0f) * ((c + 1.0f) * (u - 2.0f) + c) + 2.0f) / 2.0f;
}

// Elastic: a decaying sine; period 0.3 of the whole for in/out, 0.45 for in-out.
float inElastic(float t) {
  constexpr float c = 2.0f * kPi / 3.0f;
  // The 10.75 offset puts the sine at -1 when t = 1, so the curve ends on 1.
  return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * c);
}
float outElastic(float t) {
  constexpr float c = 2.0f * kPi / 3.0f;
  return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * c) + 1.0f;
}
float inOutElastic(float t) {
  constexpr float c = 2.0f * kPi / 4.5f;
  // At t = 0.5 the angle is -pi/2 and s is -1, so both branches give 0.5 and join without a jump.
  const float s = std::sin((20.0f * t - 11.125f) * c);
  return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                  : (std::exp2(-20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
}

// Bounce: four parabolic hops of shrinking height.
float outBounce(float t) {
  // n equals d squared, so the first arc reaches 1 exactly at t = 1/d. Each later arc is centred
  // on its hop, and its added constant is the hop's lowest value, so neighbouring arcs also meet
  // at 1. For t = 0.5 the second arc applies: t becomes about -0.0455 and the result is 0.015625 +
  // 0.75 = 0.765625.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
float inBounce(float t) { return 1.0f - outBounce(1.0f - t); }
float inOutBounce(float t) {
  return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
}

float evaluateInside(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return inPow(t, 2);
    case Ease::Default:
    case Ease::OutQuad: return outPow(t, 2);
    case Ease::InOutQuad: return inOutPow(t, 2);
    case Ease::InCubic: return inPow(t, 3);
    case Ease::OutCubic: return outPow(t, 3);
    case Ease::InOutCubic: return inOutPow(t, 3);
    case Ease::InQuart: return inPow(t, 4);
    case Ease::OutQuart: return outPow(t, 4);
    case Ease::InOutQuart: return inOutPow(t, 4);
    case Ease::InQuint: return inPow(t, 5);
    case Ease::OutQuint: return outPow(t, 5);
    case Ease::InOutQuint: return inOutPow(t, 5);
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InExpo: return inExpo(t);
    case Ease::OutExpo: return outExpo(t);
    case Ease::InOutExpo: return inOutExpo(t);
    case Ease::InCirc: return inCirc(t);
    case Ease::OutCirc: return outCirc(t);
    case Ease::InOutCirc: return inOutCirc(t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return outBack(t);
    case Ease::InOutBack: return inOutBack(t);
    case Ease::InElastic: return inElastic(t);
    case Ease::OutElastic: return outElastic(t);
    case Ease::InOutElastic: return inOutElastic(t);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce: return inOutBounce(t);
  }
  // Reached only by a value that matches no case; it is treated as linear.
  return t;
}

// An entry's position is its Ease value, so names must follow the enum's order. The size comes
// from InOutBounce: a forgotten name leaves an empty last entry instead of failing to compile.
constexpr std::array<std::string_view, static_cast<std::size_t>(Ease::InOutBounce) + 1> kNames{
    "Default",
    "Linear",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// Between the ends the result may leave 0..1, as the Back and Elastic curves overshoot, so callers
// must not rely on that range.
float Evaluate(Ease ease, float t) {
  // The ends are exact for every curve (the exponential and trigonometric formulas are
  // only nearly 0 and 1 there), so a finished tween lands on its target.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return evaluateInside(ease, t);
}

// Matches the exact spelling, including case; nullopt keeps an unknown name distinct from
// "Default".
std::optional<Ease> EaseByName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Ease>(i);
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  const auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view{};
}

}  // namespace engine
