#include "MemoryFileSystem.h"

#include <algorithm>
#include <utility>

#include "Check.h"
#include "Errors.h"

namespace orvandel::fuzz {
namespace {

class MemorySourceFile final : public SourceFile {
 public:
  explicit MemorySourceFile(std::shared_ptr<const Bytes> bytes) : bytes_(std::move(bytes)) {}

  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_->size()); }

  std::size_t ReadSome(std::span<std::byte> buffer) override {
    if (position_ >= bytes_->size()) return 0;
    const std::size_t count = std::min(buffer.size(), bytes_->size() - position_);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
  }

  void Seek(std::int64_t offset) override {
    FUZZ_CHECK(offset >= 0, "a seek before the start of a source");
    position_ = static_cast<std::size_t>(offset);
  }

 private:
  std::shared_ptr<const Bytes> bytes_;  // the bytes as opened, like an open descriptor's file
  std::size_t position_ = 0;
};

class MemoryReplacementFile final : public ReplacementFile {
 public:
  MemoryReplacementFile(MemoryFileSystem::Files& files, std::string temporaryPath, std::string targetPath)
      : files_(files),
        temporaryPath_(std::move(temporaryPath)),
        targetPath_(std::move(targetPath)),
        bytes_(std::make_shared<Bytes>()) {
    files_[temporaryPath_] = bytes_;
  }

  ~MemoryReplacementFile() override {
    if (!committed_) files_.erase(temporaryPath_);
  }

  void WriteAll(std::span<const std::byte> bytes) override {
    FUZZ_CHECK(!synced_ && !committed_, "a write after the output was synced");
    bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
  }

  void Sync() override {
    FUZZ_CHECK(!committed_, "a sync after the output was moved into place");
    synced_ = true;
  }

  void Commit(bool replaceExisting) override {
    FUZZ_CHECK(synced_, "the output was moved into place before it was synced");
    FUZZ_CHECK(!committed_, "the output was moved into place twice");
    if (!replaceExisting && files_.contains(targetPath_)) throw OutputExists(targetPath_);
    files_[targetPath_] = bytes_;
    files_.erase(temporaryPath_);
    committed_ = true;
  }

 private:
  MemoryFileSystem::Files& files_;
  std::string temporaryPath_;
  std::string targetPath_;
  std::shared_ptr<Bytes> bytes_;
  bool synced_ = false;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<SourceFile> MemoryFileSystem::OpenSource(const std::string& path) {
  const auto file = files_.find(path);
  if (file == files_.end()) return nullptr;
  return std::make_unique<MemorySourceFile>(file->second);
}

std::unique_ptr<ReplacementFile> MemoryFileSystem::CreateReplacement(const std::string& path) {
  if (path.empty()) return nullptr;
  const std::string temporary = "." + path + "." + std::to_string(++temporaryCount_) + ".tmp";
  return std::make_unique<MemoryReplacementFile>(files_, temporary, path);
}

}  // namespace orvandel::fuzz
