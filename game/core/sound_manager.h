// Every sound of the game is played by name through the one sound manager created at launch
// (SoundManager::_instance), on its single audio source: a new sound cuts off the one playing.
// The challenge modes have copies of their own (CommonSoundManager with CommonSoundProperty,
// ...), built the same way, but nothing ever plays through them.
#pragma once

#include "core/mode.h"

#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {

template <Mode M>
struct SoundPropertyT {
  std::string AudioName;
  const engine::AudioClip* audioClip = nullptr;
  bool loop = false;
};

template <Mode M>
class SoundManagerT : public engine::Component {
 public:
  static inline SoundManagerT* _instance = nullptr;  // the manager of its mode that woke most recently

  std::vector<SoundPropertyT<M>> soundList;

  // Plays the first entry named audioName; a name that matches nothing does nothing.
  void PlayingSound(const std::string& audioName);
  // The same at a pitch (1: as recorded; 2: an octave up and twice as quick). The pitch is the
  // play's own: the next play starts at its own pitch.
  void PlayingSound(const std::string& audioName, float pitch);

  const char* typeName() const override { return ModeClassName<M, SoundManagerT>("SoundManager"); }
  void onCreate() override;
  void onDestroy() override;

 private:
  engine::AudioSource* audioS = nullptr;
};

using SoundProperty = SoundPropertyT<Mode::Endless>;
using SoundManager = SoundManagerT<Mode::Endless>;
using CommonSoundProperty = SoundPropertyT<Mode::Common>;
using CommonSoundManager = SoundManagerT<Mode::Common>;
using ReverseSoundProperty = SoundPropertyT<Mode::Reverse>;
using ReverseSoundManager = SoundManagerT<Mode::Reverse>;
using UpsideDownSoundProperty = SoundPropertyT<Mode::UpsideDown>;
using UpsideDownSoundManager = SoundManagerT<Mode::UpsideDown>;
using PerfectBounceSoundProperty = SoundPropertyT<Mode::PerfectBounce>;
using PerfectBounceSoundManager = SoundManagerT<Mode::PerfectBounce>;

}  // namespace game
