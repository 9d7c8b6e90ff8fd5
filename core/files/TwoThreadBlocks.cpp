#include "core/files/TwoThreadBlocks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace orvandel {
namespace {

// Three blocks: one being read, one with each part, so that neither part waits on the read.
constexpr std::size_t kSlots = 3;

struct Slot {
  std::unique_ptr<std::byte[]> bytes;
  std::size_t size = 0;
  std::int64_t recordsBefore = 0;
  std::span<const std::byte> Block() const { return {bytes.get(), size}; }
};

// What the two threads share: how many blocks were handed over and how many the second part is
// done with, under one lock.
class Handover {
 public:
  // Waits until a slot is free (the second part done with the block it held); false once the
  // second part failed.
  bool WaitForFreeSlot() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return handed_ - done_ < static_cast<std::int64_t>(kSlots) || failure_; });
    return !failure_;
  }
  void Hand() { Change([&] { ++handed_; }); }
  void End() { Change([&] { ended_ = true; }); }
  void Stop() { Change([&] { stopped_ = true; }); }
  // Waits for the next block for the second part; false when there is none to come.
  bool WaitForBlock(std::int64_t next) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return next < handed_ || ended_ || stopped_; });
    return !stopped_ && next < handed_;
  }
  void Done() { Change([&] { ++done_; }); }
  void Fail(std::exception_ptr failure) { Change([&] { failure_ = std::move(failure); }); }
  std::exception_ptr Failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

 private:
  template <typename Step>
  void Change(Step step) {
    {
      std::lock_guard lock(mutex_);
      step();
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t handed_ = 0, done_ = 0;
  bool ended_ = false, stopped_ = false;
  std::exception_ptr failure_;
};

// The second thread, stopped and joined however the pass ends, before the blocks it reads go.
class SecondThread {
 public:
  SecondThread(Handover& handover, const std::array<Slot, kSlots>& slots, const BlockVisit& there)
      : handover_(handover), thread_([&handover, &slots, &there] {
          try {
            for (std::int64_t next = 0; handover.WaitForBlock(next); ++next) {
              const Slot& slot = slots[static_cast<std::size_t>(next) % kSlots];
              there(slot.Block(), slot.recordsBefore);
              handover.Done();
            }
          } catch (...) {
            handover.Fail(std::current_exception());
          }
        }) {}
  SecondThread(const SecondThread&) = delete;
  SecondThread& operator=(const SecondThread&) = delete;
  ~SecondThread() {
    if (!thread_.joinable()) return;
    handover_.Stop();
    thread_.join();
  }
  // Lets the second part finish every block handed over.
  void Finish() {
    handover_.End();
    thread_.join();
  }

 private:
  Handover& handover_;
  std::thread thread_;
};

// The block hand-over, for a file that is read: the calling thread reads each block once into a
// slot, and both parts work on the slot.
void HandBlocksOver(SourceReader& reader, std::size_t length, std::int64_t recordCount, const BlockVisit& here,
                    const BlockVisit& there) {
  const auto blockRecords = static_cast<std::int64_t>(std::max<std::size_t>(kBlockBytes / length, 1));
  std::array<Slot, kSlots> slots;
  for (Slot& slot : slots)
    slot.bytes = std::make_unique_for_overwrite<std::byte[]>(static_cast<std::size_t>(blockRecords) * length);
  Handover handover;
  SecondThread second(handover, slots, there);
  std::int64_t before = 0;
  for (std::size_t index = 0; before < recordCount && handover.WaitForFreeSlot(); ++index) {
    Slot& slot = slots[index % kSlots];
    const std::int64_t count = std::min(blockRecords, recordCount - before);
    slot.size = static_cast<std::size_t>(count) * length;
    slot.recordsBefore = before;
    reader.ReadInto({slot.bytes.get(), slot.size});
    handover.Hand();
    here(slot.Block(), before);
    before += count;
  }
  second.Finish();
  if (const std::exception_ptr failure = handover.Failure()) std::rethrow_exception(failure);
}

// The records from `reader` on, a block at a time, until `stop` is raised.
void WalkBlocks(SourceReader& reader, std::size_t length, std::int64_t recordCount, const BlockVisit& visit,
                const std::atomic<bool>& stop) {
  for (std::int64_t before = 0; before < recordCount && !stop.load(std::memory_order_relaxed);) {
    const std::span<const std::byte> block = reader.NextRecords(length, recordCount - before);
    visit(block, before);
    before += static_cast<std::int64_t>(block.size() / length);
  }
}

// A walk of the file on a second thread, from where `from` stands, stopped and joined however the
// pass ends. Its reader maps windows of its own and reports no progress: the calling thread's does.
class SecondWalk {
 public:
  SecondWalk(const SourceReader& from, std::size_t length, std::int64_t recordCount, const BlockVisit& there,
             std::atomic<bool>& stop)
      : monitor_(quiet_, 0), reader_(from, monitor_), stop_(stop), thread_([this, length, recordCount, &there] {
          try {
            WalkBlocks(reader_, length, recordCount, there, stop_);
            reader_.ThrowIfShrunk();
          } catch (...) {
            failure_ = std::current_exception();
            stop_.store(true, std::memory_order_relaxed);
          }
        }) {}
  SecondWalk(const SecondWalk&) = delete;
  SecondWalk& operator=(const SecondWalk&) = delete;
  ~SecondWalk() {
    if (!thread_.joinable()) return;
    stop_.store(true, std::memory_order_relaxed);
    thread_.join();
  }
  // Waits for the walk to end; throws what ended it early.
  void Finish() {
    thread_.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  OperationOptions quiet_;
  RunMonitor monitor_;
  SourceReader reader_;
  std::atomic<bool>& stop_;
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace

void ForEachBlockOnTwoThreads(SourceReader& reader, std::size_t length, std::int64_t recordCount,
                              const BlockVisit& here, const BlockVisit& there) {
  if (!reader.Mapped()) return HandBlocksOver(reader, length, recordCount, here, there);
  // Mapped, the two parts need nothing from each other: each thread walks the windows on its own.
  std::atomic<bool> stop{false};
  SecondWalk second(reader, length, recordCount, there, stop);
  WalkBlocks(reader, length, recordCount, here, stop);
  second.Finish();
}

}  // namespace orvandel
