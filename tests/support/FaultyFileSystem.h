#pragma once
// A FileSystem that passes everything on to another one, except the faults a test asks for: a
// disk that fills up part-way through the output, a source that ends early (it shrank after it
// was measured) or whose reads fail, reads that come back in small pieces, a final rename that
// fails, and whatever a test wants done between the sync and the rename. Failures are thrown as IoError, as
// the machine's own files do.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/files/FileSystem.h"

namespace orvandel::testing {

struct Faults {
  // Bytes the output may take before the disk is full; the write that crosses the limit stores
  // what fits and then fails.
  std::optional<std::int64_t> writeFailsAfter;
  // A source reads as if it ended at this offset, though its measured size is larger.
  std::optional<std::int64_t> readEndsAt;
  // A read at or past this offset of a source fails.
  std::optional<std::int64_t> readFailsAt;
  // When not 0, no read returns more than this many bytes (a legal short read, not an error).
  std::size_t readPiece = 0;
  // Moving the finished output over its path fails.
  bool commitFails = false;
  // Only the commit with this number fails, counting every output's from 1.
  std::optional<int> commitFailsAt;
  // Putting back a file a revertible commit replaced fails, as a second fault of the disk.
  bool revertFails = false;
  // Runs once the output is synced, before it is moved into place: the last moment at which a
  // run can still stop, and where another program may put a file at the output path.
  std::function<void()> afterSync;
  // Bytes the scratch files together may take before the disk is full.
  std::optional<std::int64_t> scratchWriteFailsAfter;
  // A scratch file cannot be made, for this system error (ENOSPC, EMFILE...); 0 for none.
  long scratchRefusedWith = 0;
  // The room a dry run's check finds on the output's disk: a larger size is refused as a full disk.
  std::optional<std::int64_t> roomLeft;
  // The source the read faults apply to; every source when empty.
  std::string faultySource;
};

inline Faults DiskFullAfter(std::int64_t bytes) {
  Faults faults;
  faults.writeFailsAfter = bytes;
  return faults;
}
inline Faults SourceEndsAt(std::int64_t offset) {
  Faults faults;
  faults.readEndsAt = offset;
  return faults;
}
inline Faults ReadFailsAt(std::int64_t offset) {
  Faults faults;
  faults.readFailsAt = offset;
  return faults;
}
inline Faults ReadsInPieces(std::size_t bytes) {
  Faults faults;
  faults.readPiece = bytes;
  return faults;
}
inline Faults RenameFails() {
  Faults faults;
  faults.commitFails = true;
  return faults;
}

class FaultyFileSystem final : public FileSystem {
 public:
  explicit FaultyFileSystem(Faults faults);
  FaultyFileSystem(Faults faults, FileSystem& inner);

  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) override;
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal = nullptr) override;
  Refusal CheckReplacement(const std::string& path, std::int64_t size) override;
  bool Exists(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override;
  std::string LandingPlace(const std::string& path) override { return inner_.LandingPlace(path); }
  std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath, Refusal* refusal = nullptr) override;

  // Scratch files made so far, and those not yet destroyed: none may outlive a run.
  int ScratchFilesMade() const { return scratchMade_; }
  int ScratchFilesAlive() const { return scratchAlive_; }
  void ScratchGone() { --scratchAlive_; }
  // Takes room for scratch bytes, or strikes and throws as a full disk would.
  void TakeScratchRoom(std::size_t bytes);

  int NextCommit() { return ++commits_; }

  // Whether a fault actually struck, so that a test cannot pass without reaching it.
  bool Struck() const { return struck_; }
  void Strike() { struck_ = true; }

 private:
  Faults faults_;
  NativeFileSystem native_;
  FileSystem& inner_;
  std::atomic<bool> struck_ = false;  // two threads may strike at once
  int commits_ = 0;
  int scratchMade_ = 0;
  int scratchAlive_ = 0;
  std::int64_t scratchWritten_ = 0;
};

}  // namespace orvandel::testing
