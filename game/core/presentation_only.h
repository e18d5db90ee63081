// Marks an object that only presents and is left out of the state hash with its children: a
// door added to a screen for a feature of its own (the day's climb) changes no run, so a
// seeded run hashes the same with it as without it. Scene data adds it; the hash reads it.
#pragma once

#include <engine/component.h>

namespace game {

class PresentationOnly : public engine::Component {
 public:
  const char* typeName() const override { return "PresentationOnly"; }
};

}  // namespace game
