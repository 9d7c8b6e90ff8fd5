#pragma once
// Whole records from one stretch of a file, read a buffer at a time. Several readers may share
// one open file: each seeks to its own place before it reads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/files/FileSystem.h"
#include "core/files/RunMonitor.h"

namespace orvandel {

class RegionReader {
 public:
  // [begin, end) in bytes, a whole number of records. bufferBytes is rounded down to whole records
  // (at least one).
  RegionReader(SourceFile& file, const std::string& name, std::int64_t begin, std::int64_t end,
               std::size_t recordLength, std::size_t bufferBytes, RunMonitor& monitor);

  // The next record, changeable in place until the following call; empty at the end.
  std::span<std::byte> Next() {
    if (next_ == filled_ && !Refill()) return {};
    const std::span<std::byte> record(buffer_.get() + next_, length_);
    next_ += length_;
    return record;
  }

  // The number, counted from 1 in the whole file, of the record Next() returned last.
  std::int64_t RecordNumber() const {
    return (position_ - static_cast<std::int64_t>(filled_ - next_)) / static_cast<std::int64_t>(length_);
  }

 private:
  bool Refill();

  SourceFile& file_;
  const std::string& name_;
  std::int64_t position_;  // the file offset of the byte after the buffer's last
  std::int64_t end_;
  std::size_t length_;
  std::size_t capacity_;
  std::unique_ptr<std::byte[]> buffer_;
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  RunMonitor& monitor_;
};

}  // namespace orvandel
