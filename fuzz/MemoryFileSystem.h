#pragma once
// A FileSystem held in memory, so that a fuzz target runs an input in microseconds instead of
// going through files and fsync. It keeps the promises the operations rely on from the
// machine's own files: a source stays readable with the bytes it had when it was opened, even
// after a new file has replaced its path; a replacement lives under a temporary name until it
// is committed, and vanishes if it never is; a commit without leave to replace never moves over
// a file; a revertible commit keeps the file it replaces aside (as ".NAME.N.old") until it is
// released or put back. It also checks the order of the steps: nothing is written after the sync,
// and nothing is moved into place before it. For a run that saves several files as one, the Nth
// move into place can be made to fail, as a full or failing disk would.

#include <map>
#include <memory>
#include <string>

#include "FileSystem.h"
#include "FuzzInput.h"

namespace orvandel::fuzz {

class MemoryFileSystem final : public FileSystem {
 public:
  using Files = std::map<std::string, std::shared_ptr<Bytes>>;

  std::unique_ptr<SourceFile> OpenSource(const std::string& path) override;
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path) override;
  bool Exists(const std::string& path) override { return files_.contains(path); }
  // Listed among the files (".NAME.N.chunk") while alive, so that one left behind shows.
  std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath) override;

  // The commit-th move into place from now on throws IoError (never when 0).
  void FailCommit(int commit) { commitsToFailure_ = commit; }

  void Put(const std::string& path, Bytes bytes) { files_[path] = std::make_shared<Bytes>(std::move(bytes)); }
  // Every file by path, temporary ones included.
  const Files& files() const { return files_; }
  Files& files() { return files_; }
  void Clear() {
    files_.clear();
    commitsToFailure_ = 0;
  }
  // Counts a move into place down to the one that is to fail, and tells whether this is it.
  bool CommitFails() { return commitsToFailure_ > 0 && --commitsToFailure_ == 0; }
  std::string NewTemporaryName(const std::string& path, const char* suffix) {
    return "." + path + "." + std::to_string(++temporaryCount_) + suffix;
  }

 private:
  Files files_;
  std::size_t temporaryCount_ = 0;
  int commitsToFailure_ = 0;
};

}  // namespace orvandel::fuzz
