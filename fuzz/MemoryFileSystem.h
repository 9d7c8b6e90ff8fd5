#pragma once
// A FileSystem held in memory, so that a fuzz target runs an input in microseconds instead of
// going through files and fsync. It keeps the promises the operations rely on from the
// machine's own files: a source stays readable with the bytes it had when it was opened, even
// after a new file has replaced its path; a replacement lives under a temporary name until it
// is committed, and vanishes if it never is; a commit without leave to replace never moves over
// a file. It also checks the order of the steps: nothing is written after the sync, and nothing
// is moved into place before it.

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

  void Put(const std::string& path, Bytes bytes) { files_[path] = std::make_shared<Bytes>(std::move(bytes)); }
  // Every file by path, temporary ones included.
  const Files& files() const { return files_; }
  void Clear() { files_.clear(); }

 private:
  Files files_;
  std::size_t temporaryCount_ = 0;
};

}  // namespace orvandel::fuzz
