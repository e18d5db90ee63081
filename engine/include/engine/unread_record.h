// What a program writes for a reader that may come (the automation snapshot, a test): kept
// until the reader takes it, and never more than a fixed number of the newest entries, so a
// session nobody reads (a phone, a long headless run) holds a bounded amount.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

template <class T>
class UnreadRecord {
 public:
  explicit UnreadRecord(std::size_t capacity) : capacity_(capacity) {}

  void push(T item) {
    if (items_.size() == capacity_) items_.pop_front();  // the oldest unread entry goes first
    items_.push_back(std::move(item));
    ++total_;
  }
  // Everything not taken yet (at most capacity, the newest), which is then forgotten.
  std::vector<T> take() {
    std::vector<T> out(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
    items_.clear();
    return out;
  }
  // The entries not taken yet, oldest first.
  const std::deque<T>& items() const { return items_; }
  // Entries ever pushed, taken or not: a count that keeps rising past the capacity.
  std::uint64_t total() const { return total_; }
  std::size_t capacity() const { return capacity_; }
  void clear() { items_.clear(); }

 private:
  std::size_t capacity_;
  std::deque<T> items_;
  std::uint64_t total_ = 0;
};

}  // namespace engine
