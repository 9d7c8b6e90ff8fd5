#include "core/files/TwoThreadBlocks.h"

#include <algorithm>
#include <array>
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

}  // namespace

void ForEachBlockOnTwoThreads(SourceReader& reader, std::size_t length, std::int64_t recordCount,
                              const BlockVisit& here, const BlockVisit& there) {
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

}  // namespace orvandel
