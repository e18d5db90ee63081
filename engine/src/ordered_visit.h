// Visiting a short list of pointers in ascending order of an integer key (canvas sort order,
// camera depth) without sorting a copy, so the per-frame passes allocate nothing.
#pragma once

#include <vector>

namespace engine {

// Calls fn(item) for every item in ascending key(item) order; items with equal keys keep
// their order in the vector. Quadratic in the number of distinct keys, which is tiny here
// (a few canvases, one or two cameras).
template <class T, class KeyFn, class Fn>
void VisitByKey(const std::vector<T*>& items, KeyFn key, Fn&& fn) {
  bool started = false;
  int done = 0;  // every key <= done has been visited
  for (;;) {
    bool found = false;
    int next = 0;
    for (T* item : items) {
      const int k = key(*item);
      if ((!started || k > done) && (!found || k < next)) {
        next = k;
        found = true;
      }
    }
    if (!found) return;
    for (T* item : items)
      if (key(*item) == next) fn(*item);
    done = next;
    started = true;
  }
}

}  // namespace engine
