#pragma once
// A stable k-way merge by minute: records of equal minutes come out in the order of the cursors
// they come from, so merging the ascending runs of a file in file order sorts it stably.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/time/MinuteOrder.h"

namespace orvandel {

// One sequence of records in minute order: a run of the source, or a sorted chunk.
class MergeCursor {
 public:
  virtual ~MergeCursor() = default;
  // Moves to the next record; false when none is left.
  virtual bool Load() = 0;

  std::span<const std::byte> record() const { return record_; }
  const MinuteOrder& order() const { return order_; }
  std::int64_t milliseconds() const { return milliseconds_; }

 protected:
  void Hold(std::span<const std::byte> record, std::int64_t milliseconds) {
    record_ = record;
    milliseconds_ = milliseconds;
    order_ = MinuteOrder(milliseconds);
  }

 private:
  std::span<const std::byte> record_;
  std::int64_t milliseconds_ = 0;
  MinuteOrder order_{0};
};

namespace detail {

struct HeapEntry {
  MergeCursor* cursor;
  std::size_t rank;  // the cursor's place in the merge: the earlier wins an equal minute
};

// Whether a comes out before b.
inline bool Precedes(const HeapEntry& a, const HeapEntry& b) {
  const auto order = CompareMinuteKeys(a.cursor->order(), b.cursor->order());
  return order < 0 || (order == 0 && a.rank < b.rank);
}

}  // namespace detail

// Hands every record of every cursor to sink(cursor), in merged order. A heap holds the cursors
// waiting; the cursor that came out last goes on without the heap for as long as it still comes
// first, so a long run costs one comparison per record.
template <typename Sink>
void MergeCursors(std::span<MergeCursor* const> cursors, Sink&& sink) {
  using detail::HeapEntry;
  const auto later = [](const HeapEntry& a, const HeapEntry& b) { return detail::Precedes(b, a); };
  std::vector<HeapEntry> heap;
  heap.reserve(cursors.size());
  for (std::size_t rank = 0; rank < cursors.size(); ++rank) {
    if (cursors[rank]->Load()) heap.push_back({cursors[rank], rank});
  }
  std::make_heap(heap.begin(), heap.end(), later);
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const HeapEntry current = heap.back();
    heap.pop_back();
    bool holding = true;
    while (holding) {
      sink(*current.cursor);
      holding = current.cursor->Load();
      if (holding && !heap.empty() && detail::Precedes(heap.front(), current)) break;
    }
    if (holding) {
      heap.push_back(current);
      std::push_heap(heap.begin(), heap.end(), later);
    }
  }
}

}  // namespace orvandel
