/*
 * Wraps opened source files so that both kinds of read pass a shared gate first, while size, seek
 * and replacement files go straight through. The test calls Hold and Release while the reading
 * thread may wait in Pass; one mutex guards the gate's state.
 */
#include "ReadGate.h"

#include <chrono>

namespace orvandel::test {
namespace {

constexpr std::chrono::seconds kLongestHold{20};

class GatedSource final : public SourceFile {
 public:
  // Keeps a reference only, so the gate must outlive the source.
  GatedSource(std::unique_ptr<SourceFile> source, ReadGate& gate) : source_(std::move(source)), gate_(gate) {}
  std::int64_t Size() override { return source_->Size(); }
  std::size_t ReadSome(std::span<std::byte> buffer) override {
    gate_.Pass();
    return source_->ReadSome(buffer);
  }
  void Seek(std::int64_t offset) override { source_->Seek(offset); }
  bool ReadsAtOffsets() const override { return source_->ReadsAtOffsets(); }
  std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) override {
    gate_.Pass();
    return source_->ReadSomeAt(offset, buffer);
  }

 private:
  std::unique_ptr<SourceFile> source_;
  ReadGate& gate_;
};

}  // namespace

void ReadGate::Hold(int reads) {
  const std::lock_guard lock(mutex_);
  held_ = true;
  // After Hold(2) two reads pass and the third waits.
  allowance_ = reads;
}

void ReadGate::Release() {
  {
    const std::lock_guard lock(mutex_);
    held_ = false;
  }
  opened_.notify_all();
}

bool ReadGate::Holding() const {
  const std::lock_guard lock(mutex_);
  return waiting_ > 0;
}

int ReadGate::ReadsDone() const {
  const std::lock_guard lock(mutex_);
  return done_;
}

void ReadGate::Pass() {
  std::unique_lock lock(mutex_);
  if (held_ && allowance_ > 0) {
    --allowance_;
  } else if (held_) {
    ++waiting_;
    // Waiting gives up the mutex, so Release and Holding can take it. On timeout the read goes on
    // though held_ is still set.
    opened_.wait_for(lock, kLongestHold, [this] { return !held_; });
    --waiting_;
  }
  // Counted before the read itself takes place.
  ++done_;
}

std::unique_ptr<SourceFile> GatedFileSystem::OpenSource(const std::string& path, Refusal* refusal) {
  std::unique_ptr<SourceFile> source = native_.OpenSource(path, refusal);
  if (!source) return nullptr;
  return std::make_unique<GatedSource>(std::move(source), gate_);
}

std::unique_ptr<ReplacementFile> GatedFileSystem::CreateReplacement(const std::string& path, Refusal* refusal) {
  return native_.CreateReplacement(path, refusal);
}

}  // namespace orvandel::test
