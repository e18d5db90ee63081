// One level button of the level menu: it carries the level's length, its mode's scene and
// the mode name from which the level key is formed. A click stores the length, remembers the
// key for the run and loads the mode's scene; a level whose key holds "1" wears its crown.
#pragma once

#include <engine/engine.h>

#include <optional>
#include <string>

namespace game {

class LevelSelection : public engine::Component {
 public:
  int val = 0;               // stairs: the level length stored under "NumberOfStairs" on the click
  int sceneNumber = 0;       // build index of the scene of the level's mode
  std::string gameType;      // the mode name: the first part of the level key
  // The level key of the level chosen last; unset (not empty) until a level button is
  // clicked in this launch, so a run started without the menu has no key to complete.
  static inline std::optional<std::string> gameTypeName;
  engine::GameObject* crown = nullptr;  // shown when the level key holds "1"

  // gameType immediately followed by the text of the first active label on this object or
  // below it: no separator, so "Common" + "12" and "Common1" + "2" are one key.
  std::string LevelKey() const;

  const char* typeName() const override { return "LevelSelection"; }
  void onStart() override;

 private:
  void onClick();
};

}  // namespace game
