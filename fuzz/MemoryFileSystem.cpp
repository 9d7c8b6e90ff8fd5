/*
 * Keeps files as shared byte buffers in a map from path to buffer. Opening a source shares its
 * buffer, and committing a replacement points the target path at the new buffer, so no bytes are
 * copied and earlier readers keep theirs. Counted steps come ahead of the changes they guard, so a
 * simulated power cut leaves the map as it was before that step. Sync notes, keyed by buffer
 * address, decide how much of each file Durable() gives back. The handles hold references into the
 * file system, which must outlive them.
 */
#include "MemoryFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "Check.h"
#include "core/Errors.h"

namespace orvandel::fuzz {
namespace {

// Sequential reads share position_, whereas reads at an offset touch no changing state, which is
// what lets threads make them together.
class MemorySourceFile final : public SourceFile {
 public:
  MemorySourceFile(MemoryFileSystem& fileSystem, std::shared_ptr<const Bytes> bytes)
      : fileSystem_(fileSystem), bytes_(std::move(bytes)) {}

  std::int64_t Size() override {
    fileSystem_.Step();
    return static_cast<std::int64_t>(bytes_->size());
  }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    fileSystem_.Step();
    // A seek may go past the end; without this check the unsigned subtraction below would wrap
    // round to a huge count.
    if (position_ >= bytes_->size()) return 0;
    // From position 90 of a 100-byte file, a 64-byte buffer gets 10 bytes, and the next read
    // returns 0 for the end.
    const std::size_t count = std::min(buffer.size(), bytes_->size() - position_);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
  }

  void Seek(std::int64_t offset) override {
    fileSystem_.Step();
    FUZZ_CHECK(offset >= 0, "a seek before the start of a source");
    position_ = static_cast<std::size_t>(offset);
  }

  // Reads at offsets take no step: threads make them at once, and the steps count one thread's calls.
  bool ReadsAtOffsets() const override { return true; }
  std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) override {
    FUZZ_CHECK(offset >= 0, "a read before the start of a source");
    const auto from = static_cast<std::size_t>(offset);
    if (from >= bytes_->size()) return 0;
    const std::size_t count = std::min(buffer.size(), bytes_->size() - from);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(from), count, buffer.begin());
    return count;
  }

 private:
  MemoryFileSystem& fileSystem_;
  std::shared_ptr<const Bytes> bytes_;  // the bytes as opened, like an open descriptor's file
  std::size_t position_ = 0;
};

// Expects WriteAll, then Sync, then one commit; a revertible commit must be followed by either
// Release or Revert. A call out of this order aborts the run through FUZZ_CHECK.
class MemoryReplacementFile final : public ReplacementFile {
 public:
  MemoryReplacementFile(MemoryFileSystem& fileSystem, std::string temporaryPath, std::string targetPath)
      : fileSystem_(fileSystem),
        files_(fileSystem.files()),
        temporaryPath_(std::move(temporaryPath)),
        targetPath_(std::move(targetPath)),
        bytes_(std::make_shared<Bytes>()) {
    // Listed from the start with 0 durable bytes, so a cut before Sync leaves an empty temporary
    // file behind.
    files_[temporaryPath_] = bytes_;
    fileSystem_.NoteUnsynced(*bytes_);
  }

  ~MemoryReplacementFile() override {
    // A program stopped by a power cut cleans nothing up.
    if (!committed_ && fileSystem_.QuietStep()) files_.erase(temporaryPath_);
    // After a cut, Release and Revert throw at their first step, so an open commit is then
    // excused.
    FUZZ_CHECK(!revertible_ || fileSystem_.powerCut(), "a revertible commit was neither released nor reverted");
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    fileSystem_.Step();
    FUZZ_CHECK(!synced_ && !committed_, "a write after the output was synced");
    bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
  }

  void StartSync() override {
    fileSystem_.Step();
    FUZZ_CHECK(!synced_ && !committed_, "a sync started after the output was synced");
  }

  void Sync() override {
    fileSystem_.Step();
    FUZZ_CHECK(!committed_, "a sync after the output was moved into place");
    synced_ = true;
    // Records the present length; as WriteAll refuses to run after this, it covers the whole
    // output.
    fileSystem_.NoteSynced(*bytes_);
  }

  void Commit(bool replaceExisting) override {
    fileSystem_.Step();
    FUZZ_CHECK(synced_, "the output was moved into place before it was synced");
    FUZZ_CHECK(!committed_, "the output was moved into place twice");
    // Thrown before the map changes: the target keeps its old file, and the destructor removes the
    // temporary one.
    if (fileSystem_.CommitFails()) throw IoError("Could not move " + temporaryPath_ + " to " + targetPath_);
    if (!replaceExisting && files_.contains(targetPath_)) throw OutputExists(targetPath_);
    // The sync note belongs to the buffer, not the path, so the output stays durable under its new
    // name.
    files_[targetPath_] = bytes_;
    files_.erase(temporaryPath_);
    committed_ = true;
  }

  // As the machine's own files do it: the old file gets its second name first, so that from then
  // on a cut leaves it kept beside the target.
  void CommitRevertibly(bool replaceExisting) override {
    const auto old = files_.find(targetPath_);
    // When nothing is set aside, keptPath_ stays empty, which tells Revert that it has only to
    // remove the target.
    if (replaceExisting && old != files_.end()) {
      fileSystem_.Step();
      keptPath_ = fileSystem_.NewTemporaryName(targetPath_, ".old");
      // Both names share one buffer for now; Commit then points the target elsewhere and leaves
      // this name on the old bytes.
      files_[keptPath_] = old->second;
    }
    try {
      // A power cut must leave the second name in place, as nothing can run after it. Any other
      // failure, such as a refused or failing move, leaves the target alone, so the extra name is
      // taken away again.
      Commit(replaceExisting);
    } catch (const PowerCut&) {
      throw;
    } catch (...) {
      if (!keptPath_.empty()) files_.erase(keptPath_);
      keptPath_.clear();
      throw;
    }
    revertible_ = true;
  }

  void Revert() override {
    fileSystem_.Step();
    FUZZ_CHECK(revertible_, "a revert of a commit that cannot be taken back");
    if (keptPath_.empty()) {
      files_.erase(targetPath_);
    } else {
      // The old buffer returns to the target before its kept name goes; the new output loses its
      // only path.
      files_[targetPath_] = files_.at(keptPath_);
      files_.erase(keptPath_);
      keptPath_.clear();
    }
    revertible_ = false;
  }

  std::string KeptPath() const override { return keptPath_; }

  void Release() override {
    fileSystem_.Step();
    FUZZ_CHECK(revertible_, "a release of a commit that cannot be taken back");
    // Drops the replaced file's last name; a source still open on it keeps the buffer alive.
    if (!keptPath_.empty()) files_.erase(keptPath_);
    keptPath_.clear();
    revertible_ = false;
  }

 private:
  MemoryFileSystem& fileSystem_;
  MemoryFileSystem::Files& files_;
  std::string temporaryPath_;
  std::string targetPath_;
  std::shared_ptr<Bytes> bytes_;
  bool synced_ = false;
  bool committed_ = false;
  bool revertible_ = false;  // committed revertibly, and neither released nor reverted yet
  std::string keptPath_;     // where the file this one replaced waits until released
};

// Written at its end, read from where it was last sought to; erased from the folder when destroyed.
class MemoryScratchFile final : public ScratchFile {
 public:
  // Takes the map rather than the file system, so that reading, writing and seeking here count no
  // steps; only the creation does.
  MemoryScratchFile(MemoryFileSystem::Files& files, std::string path)
      : files_(files), path_(std::move(path)), bytes_(std::make_shared<Bytes>()) {
    files_[path_] = bytes_;
  }
  ~MemoryScratchFile() override { files_.erase(path_); }

  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_->size()); }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    if (position_ >= bytes_->size()) return 0;
    const std::size_t count = std::min(buffer.size(), bytes_->size() - position_);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
  }

  void Seek(std::int64_t offset) override {
    FUZZ_CHECK(offset >= 0, "a seek before the start of a scratch file");
    position_ = static_cast<std::size_t>(offset);
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    // Appending leaves position_ alone, so a write between two reads does not disturb where the
    // next one starts.
    bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
  }

 private:
  MemoryFileSystem::Files& files_;
  std::string path_;
  std::shared_ptr<Bytes> bytes_;
  std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<ScratchFile> MemoryFileSystem::CreateScratch(const std::string& besidePath, Refusal*) {
  Step();
  // The running number keeps names apart: the first one made beside "out.dat" is
  // ".out.dat.1.chunk".
  return std::make_unique<MemoryScratchFile>(files_, NewTemporaryName(besidePath, ".chunk"));
}

std::unique_ptr<SourceFile> MemoryFileSystem::OpenSource(const std::string& path, Refusal* refusal) {
  Step();
  const auto file = files_.find(path);
  if (file == files_.end()) {
    Report(refusal, SystemRefusal(path, ENOENT));
    return nullptr;
  }
  // Shares the buffer itself, so a later commit to this path does not change what the source
  // reads.
  return std::make_unique<MemorySourceFile>(*this, file->second);
}

std::unique_ptr<ReplacementFile> MemoryFileSystem::CreateReplacement(const std::string& path, Refusal* refusal) {
  Step();
  // An existing file at the path is no reason to refuse here; that is settled at the commit, which
  // knows whether it may replace.
  if (const Refusal refused = CheckReplacement(path, 0); refused.refused()) {
    Report(refusal, refused);
    return nullptr;
  }
  return std::make_unique<MemoryReplacementFile>(*this, NewTemporaryName(path, ".tmp"), path);
}

// Every name but the empty one can be a file; memory has room for any size.
Refusal MemoryFileSystem::CheckReplacement(const std::string& path, std::int64_t) {
  if (path.empty()) return SystemRefusal(path, ENOENT);
  return {};
}

}  // namespace orvandel::fuzz

namespace orvandel::fuzz {

// Takes no step, so it can still be called after the cut, when counted calls throw.
std::map<std::string, Bytes> MemoryFileSystem::Durable() const {
  std::map<std::string, Bytes> disk;
  for (const auto& [path, bytes] : files_) {
    const auto synced = synced_.find(bytes.get());
    // A buffer without a note counts as wholly durable. A 100-byte output not yet synced is noted
    // as 0, so its name appears with no bytes.
    const std::size_t length = synced == synced_.end() ? bytes->size() : synced->second;
    disk.emplace(path, Bytes(bytes->begin(), bytes->begin() + static_cast<std::ptrdiff_t>(length)));
  }
  return disk;
}

}  // namespace orvandel::fuzz
