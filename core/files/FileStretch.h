#pragma once
// The bytes of an open source from an offset on, read at offsets: each of several threads reads
// its own stretch of one file through one of these, and no read moves another's place.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/files/FileSystem.h"

namespace orvandel {

class FileStretch final : public SourceFile {
 public:
  // `file` must read at offsets (ReadsAtOffsets()).
  FileStretch(SourceFile& file, std::int64_t begin) : file_(file), begin_(begin) {}

  std::int64_t Size() override { return std::max<std::int64_t>(file_.Size() - begin_, 0); }
  std::size_t ReadSome(std::span<std::byte> buffer) override {
    const std::size_t count = file_.ReadSomeAt(begin_ + position_, buffer);
    position_ += static_cast<std::int64_t>(count);
    return count;
  }
  void Seek(std::int64_t offset) override { position_ = offset; }
  bool ReadsAtOffsets() const override { return true; }
  std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer) override {
    return file_.ReadSomeAt(begin_ + offset, buffer);
  }

 private:
  SourceFile& file_;
  std::int64_t begin_;
  std::int64_t position_ = 0;
};

}  // namespace orvandel
