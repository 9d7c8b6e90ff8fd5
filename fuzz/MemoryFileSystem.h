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
//
// A power cut can stop a run before any call in turn (CutPowerAtCall), and Durable() tells what
// the disk then holds. The model, that of a journalling file system in its default ordered mode:
// - a file's bytes are durable only up to its last Sync(); writes after it are lost (a file never
//   synced comes back empty). Files put in by the test are durable as they are;
// - a change of names (a create, a rename, a second name for a file, a removal) is durable, in
//   order, once its call returns, as the operations assume once they have synced the folder.
// One call of the interface is one step, except a revertible commit, which is two: the old file
// gets its second name, then the new one takes its place.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/files/FileSystem.h"
#include "FuzzInput.h"

namespace orvandel::fuzz {

// Thrown by every call from the cut on. Derived from nothing, so that no handler of the program's
// own errors takes it for one.
struct PowerCut {};

class MemoryFileSystem final : public FileSystem {
 public:
  using Files = std::map<std::string, std::shared_ptr<Bytes>>;

  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) override;
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal = nullptr) override;
  Refusal CheckReplacement(const std::string& path, std::int64_t size) override;
  bool Exists(const std::string& path) override {
    Step();
    return files_.contains(path);
  }
  // Listed among the files (".NAME.N.chunk") while alive, so that one left behind shows.
  std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath, Refusal* refusal = nullptr) override;

  // The commit-th move into place from now on throws IoError (never when 0).
  void FailCommit(int commit) { commitsToFailure_ = commit; }
  // The power fails just before the call-th call from the start (counting from 1; never when 0).
  void CutPowerAtCall(std::int64_t call) { cutAt_ = call; }
  std::int64_t calls() const { return calls_; }
  bool powerCut() const { return powerCut_; }
  // What the disk holds after the power is cut now: every name, with its synced bytes.
  std::map<std::string, Bytes> Durable() const;

  void Put(const std::string& path, Bytes bytes) {
    auto file = std::make_shared<Bytes>(std::move(bytes));
    synced_.erase(file.get());  // an earlier file's note, should this one reuse its address
    files_[path] = std::move(file);
  }
  // Every file by path, temporary ones included.
  const Files& files() const { return files_; }
  Files& files() { return files_; }
  void Clear() {
    files_.clear();
    synced_.clear();
    commitsToFailure_ = 0;
  }
  // Counts a move into place down to the one that is to fail, and tells whether this is it.
  bool CommitFails() { return commitsToFailure_ > 0 && --commitsToFailure_ == 0; }
  std::string NewTemporaryName(const std::string& path, const char* suffix) {
    return "." + path + "." + std::to_string(++temporaryCount_) + suffix;
  }

  // One step that changes or reads the disk: throws PowerCut at the cut and after it.
  void Step() {
    ++calls_;
    if (powerCut_ || calls_ == cutAt_) {
      powerCut_ = true;
      throw PowerCut{};
    }
  }
  // A step made where nothing may be thrown (a destructor's clean-up): false when it is not made.
  bool QuietStep() {
    try {
      Step();
      return true;
    } catch (const PowerCut&) {
      return false;
    }
  }
  // How many bytes of a file written here are durable; files put in are durable whole.
  void NoteSynced(const Bytes& file) { synced_[&file] = file.size(); }
  void NoteUnsynced(const Bytes& file) { synced_[&file] = 0; }

 private:
  Files files_;
  std::map<const Bytes*, std::size_t> synced_;
  std::size_t temporaryCount_ = 0;
  int commitsToFailure_ = 0;
  std::int64_t calls_ = 0;
  std::int64_t cutAt_ = 0;
  bool powerCut_ = false;
};

}  // namespace orvandel::fuzz
