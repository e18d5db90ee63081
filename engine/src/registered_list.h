// The engine's registration lists (renderers, colliders, bodies...): each member stands
// once, in the order it registered.
#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

namespace engine {

// Searched from the back: a scene's unload removes its members last-made first and a recent
// object removes its own, so the one sought is at or near the end and little behind it moves.
template <class T>
void EraseRegistered(std::vector<T*>& list, T* member) {
  if (auto it = std::find(list.rbegin(), list.rend(), member); it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace engine
