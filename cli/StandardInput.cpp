/*
 * Serves reads of "-" from memory and passes every other path to the native file system. Opening
 * "-" drains standard input to its end and hands the bytes to a source that knows its size and can
 * seek. The stream is consumed by this, so a second opening of "-" gets only what arrives after
 * the first.
 */
#include "StandardInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Errors.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace orvandel::cli {
namespace {

class MemorySource final : public SourceFile {
 public:
  explicit MemorySource(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::size_t ReadSome(std::span<std::byte> buffer) override {
    // Seek clamps position_ to the size, so this subtraction cannot wrap; at the end the count is
    // 0.
    const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::memcpy(buffer.data(), bytes_.data() + position_, count);
    position_ += count;
    return count;
  }
  void Seek(std::int64_t offset) override {
    position_ = std::min(static_cast<std::size_t>(std::max<std::int64_t>(offset, 0)), bytes_.size());
  }

 private:
  std::vector<std::byte> bytes_;
  std::size_t position_ = 0;
};

std::vector<std::byte> ReadStandardInput() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // the bytes as they are, not as text
#endif
  std::vector<std::byte> bytes;
  std::byte block[1 << 16];
  // A count of 0 means end of input or a failure, which ferror tells apart afterwards.
  while (const std::size_t count = std::fread(block, 1, sizeof block, stdin))
    bytes.insert(bytes.end(), block, block + count);
  if (std::ferror(stdin)) throw IoError("Could not read standard input");
  return bytes;
}

}  // namespace

std::unique_ptr<SourceFile> StandardInputFileSystem::OpenSource(const std::string& path, Refusal* refusal) {
  if (path != kStandardInputName) return files_.OpenSource(path, refusal);
  return std::make_unique<MemorySource>(ReadStandardInput());
}

}  // namespace orvandel::cli
