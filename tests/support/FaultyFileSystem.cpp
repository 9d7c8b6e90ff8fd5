/*
 * Wraps the files another FileSystem opens in classes that pass calls on to them, but first check
 * whether a fault is due. The opening methods at the end make these wrappers, which keep
 * references to the file system and its faults, so it must outlive the files it gave out. Read
 * positions and written bytes are counted per file, while commits and scratch bytes are counted in
 * the file system, across its files. An injected failure calls Strike before it throws or refuses,
 * so a test can ask afterwards whether its fault was reached.
 */
#include "FaultyFileSystem.h"

#include <algorithm>

#include "core/Errors.h"

namespace orvandel::testing {
namespace {

class FaultySource final : public SourceFile {
 public:
  FaultySource(std::unique_ptr<SourceFile> inner, const Faults& faults, FaultyFileSystem& owner)
      : inner_(std::move(inner)), faults_(faults), owner_(owner) {}

  std::int64_t Size() override { return inner_->Size(); }

  // Moves position_ by the bytes really read, not by the buffer's size: after a short read the
  // next fault check must start where the inner file stands.
  std::size_t ReadSome(std::span<std::byte> buffer) override {
    const std::size_t count =
        Faulted(position_, buffer, [&](std::span<std::byte> part) { return inner_->ReadSome(part); });
    position_ += static_cast<std::int64_t>(count);
    return count;
  }

  // The inner file seeks first, so if that throws, position_ still tells the old place.
  void Seek(std::int64_t offset) override {
    inner_->Seek(offset);
    position_ = offset;
  }

  bool ReadsAtOffsets() const override { return inner_->ReadsAtOffsets(); }
  // Checks the faults at the given offset and leaves position_ alone, so these reads do not shift
  // where ReadSome's faults strike.
  std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) override {
    return Faulted(offset, buffer, [&](std::span<std::byte> part) { return inner_->ReadSomeAt(offset, part); });
  }

 private:
  // The faults of a read from `offset`, then `read` of what is left to read.
  template <typename Read>
  std::size_t Faulted(std::int64_t offset, std::span<std::byte> buffer, const Read& read) {
    // Only a read that starts at or past the limit throws; one that starts before it is cut short
    // below. With the limit at 1800, a read of 4096 bytes at 1700 gets at most 100, and the next
    // one, at 1800, throws.
    if (faults_.readFailsAt && offset >= *faults_.readFailsAt) {
      owner_.Strike();
      throw IoError("Could not read source: Input/output error");
    }
    std::size_t wanted = buffer.size();
    if (faults_.readPiece != 0) wanted = std::min(wanted, faults_.readPiece);
    if (faults_.readFailsAt) wanted = Below(offset, *faults_.readFailsAt, wanted);
    if (faults_.readEndsAt) {
      wanted = Below(offset, *faults_.readEndsAt, wanted);
      // Reaching the early end returns 0 without an exception, as a real end of file does. An
      // empty buffer gets 0 at any offset, so it does not count as a strike.
      if (wanted == 0 && !buffer.empty()) owner_.Strike();
    }
    return wanted == 0 ? 0 : read(buffer.first(wanted));
  }
  // At most `wanted` from `offset` on, and never past `limit`.
  static std::size_t Below(std::int64_t offset, std::int64_t limit, std::size_t wanted) {
    // The subtraction is signed, so an offset past the limit gives a negative number that clamps
    // to 0 instead of wrapping to a huge size. With limit 100 and wanted 64, offset 90 gives 10
    // and offset 130 gives 0.
    return static_cast<std::size_t>(
        std::clamp<std::int64_t>(limit - offset, 0, static_cast<std::int64_t>(wanted)));
  }

  std::unique_ptr<SourceFile> inner_;
  const Faults& faults_;
  FaultyFileSystem& owner_;
  std::int64_t position_ = 0;
};

class FaultyReplacement final : public ReplacementFile {
 public:
  FaultyReplacement(std::unique_ptr<ReplacementFile> inner, const Faults& faults, FaultyFileSystem& owner)
      : inner_(std::move(inner)), faults_(faults), owner_(owner) {}

  void WriteAll(std::span<const std::byte> bytes) override {
    // With a limit of 100 and 80 bytes written, a write of 20 still passes, but one of 50 stores
    // 20 and throws. After that the room is 0, so a further write that is not empty throws too.
    if (faults_.writeFailsAfter) {
      const auto room =
          static_cast<std::size_t>(std::max<std::int64_t>(*faults_.writeFailsAfter - written_, 0));
      if (bytes.size() > room) {
        inner_->WriteAll(bytes.first(room));  // what fits lands in the file, as on a real disk
        written_ += static_cast<std::int64_t>(room);
        owner_.Strike();
        throw NoRoomError("Could not write output: No space left on device");
      }
    }
    inner_->WriteAll(bytes);
    written_ += static_cast<std::int64_t>(bytes.size());
  }

  void StartSync() override { inner_->StartSync(); }

  void Sync() override {
    inner_->Sync();
    // Runs only when the inner sync did not throw, so the hook finds the output synced but not yet
    // committed.
    if (faults_.afterSync) faults_.afterSync();
  }

  void Commit(bool replaceExisting) override {
    FailIfAsked();
    inner_->Commit(replaceExisting);
  }

  void CommitRevertibly(bool replaceExisting) override {
    FailIfAsked();
    inner_->CommitRevertibly(replaceExisting);
  }
  void Revert() override {
    // Throws before the inner file is asked, so the replaced file is not put back.
    if (faults_.revertFails) {
      owner_.Strike();
      throw IoError("Could not put back output: Input/output error");
    }
    inner_->Revert();
  }
  void Release() override { inner_->Release(); }
  std::string KeptPath() const override { return inner_->KeptPath(); }

 private:
  void FailIfAsked() {
    // Counted before the checks, so failed attempts take a number too, and both kinds of commit
    // share one count over the file system's outputs. A failure is thrown before the inner commit
    // starts.
    const int commit = owner_.NextCommit();
    if (faults_.commitFails || (faults_.commitFailsAt && commit == *faults_.commitFailsAt)) {
      owner_.Strike();
      throw IoError("Could not replace output: Input/output error");
    }
  }

  std::unique_ptr<ReplacementFile> inner_;
  const Faults& faults_;
  FaultyFileSystem& owner_;
  std::int64_t written_ = 0;
};

// A scratch file that counts itself alive until destroyed, on a disk that may fill up.
class FaultyScratch final : public ScratchFile {
 public:
  FaultyScratch(std::unique_ptr<ScratchFile> inner, FaultyFileSystem& owner) : inner_(std::move(inner)), owner_(owner) {}
  ~FaultyScratch() override { owner_.ScratchGone(); }

  std::int64_t Size() override { return inner_->Size(); }
  std::size_t ReadSome(std::span<std::byte> buffer) override { return inner_->ReadSome(buffer); }
  void Seek(std::int64_t offset) override { inner_->Seek(offset); }
  void WriteAll(std::span<const std::byte> bytes) override {
    // Room is taken before the write, so the write that crosses the limit stores nothing, unlike
    // FaultyReplacement, which stores what fits.
    owner_.TakeScratchRoom(bytes.size());
    inner_->WriteAll(bytes);
  }

 private:
  std::unique_ptr<ScratchFile> inner_;
  FaultyFileSystem& owner_;
};

}  // namespace

std::unique_ptr<ScratchFile> FaultyFileSystem::CreateScratch(const std::string& besidePath, Refusal* refusal) {
  if (faults_.scratchRefusedWith != 0) {
    Strike();
    Report(refusal, SystemRefusal(besidePath, faults_.scratchRefusedWith));
    return nullptr;
  }
  std::unique_ptr<ScratchFile> scratch = inner_.CreateScratch(besidePath, refusal);
  if (!scratch) return scratch;
  // Counted only once the inner file system has made a file; the wrapper's destructor takes it off
  // the alive count again, so the two stay paired.
  ++scratchMade_;
  ++scratchAlive_;
  return std::make_unique<FaultyScratch>(std::move(scratch), *this);
}

void FaultyFileSystem::TakeScratchRoom(std::size_t bytes) {
  // Adds up over the scratch files together and is not given back when one is destroyed. With a
  // limit of 100, writes of 60 and 40 pass and one more byte throws; the refused bytes stay
  // counted, so later writes throw as well.
  scratchWritten_ += static_cast<std::int64_t>(bytes);
  if (faults_.scratchWriteFailsAfter && scratchWritten_ > *faults_.scratchWriteFailsAfter) {
    Strike();
    throw NoRoomError("Could not write a temporary file: No space left on device");
  }
}

// inner_ refers to this object's own native_, so no other file system need be kept alive.
FaultyFileSystem::FaultyFileSystem(Faults faults) : faults_(std::move(faults)), inner_(native_) {}

FaultyFileSystem::FaultyFileSystem(Faults faults, FileSystem& inner)
    : faults_(std::move(faults)), inner_(inner) {}

bool FaultyFileSystem::Exists(const std::string& path) { return inner_.Exists(path); }

bool FaultyFileSystem::SameFile(const std::string& first, const std::string& second) {
  return inner_.SameFile(first, second);
}

Refusal FaultyFileSystem::CheckReplacement(const std::string& path, std::int64_t size) {
  // A size equal to roomLeft is still passed on. This limits the check alone; real writes fail by
  // writeFailsAfter.
  if (faults_.roomLeft && size > *faults_.roomLeft) {
    Strike();
    return {path, 0, "no room left on the disk", RefusalKind::NoRoom};  // as either system's own code says
  }
  return inner_.CheckReplacement(path, size);
}

std::unique_ptr<SourceFile> FaultyFileSystem::OpenSource(const std::string& path, Refusal* refusal) {
  std::unique_ptr<SourceFile> source = inner_.OpenSource(path, refusal);
  // Paths are compared as text, so another spelling of the same file is opened without faults. A
  // null source is returned unwrapped, so the caller's null check still works.
  if (!source || (!faults_.faultySource.empty() && path != faults_.faultySource)) return source;
  return std::make_unique<FaultySource>(std::move(source), faults_, *this);
}

std::unique_ptr<ReplacementFile> FaultyFileSystem::CreateReplacement(const std::string& path, Refusal* refusal) {
  std::unique_ptr<ReplacementFile> output = inner_.CreateReplacement(path, refusal);
  if (!output) return output;
  return std::make_unique<FaultyReplacement>(std::move(output), faults_, *this);
}

}  // namespace orvandel::testing
