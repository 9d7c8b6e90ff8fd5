#pragma once
// Block-buffered reading and writing of records: one system call per megabyte, not per record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "Progress.h"

namespace orvandel {

// The fuzz build makes blocks tiny, so that its small inputs cross many block boundaries.
#ifdef ORVANDEL_BLOCK_BYTES
inline constexpr std::size_t kBlockBytes = ORVANDEL_BLOCK_BYTES;
#else
inline constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
#endif

// Reads the first `size` bytes of a source, in order, in pieces of the caller's choosing.
class SourceReader {
 public:
  SourceReader(SourceFile& file, std::string name, std::int64_t size, std::size_t recordLength,
               ProgressMeter& progress);

  // The next `length` bytes, valid until the following call. Throws IoError if the file
  // ends before them (it shrank after it was measured).
  std::span<const std::byte> Next(std::size_t length);

 private:
  void Refill(std::size_t length);

  SourceFile& file_;
  std::string name_;
  std::int64_t unread_;  // bytes of the file not yet in the buffer
  ProgressMeter& progress_;
  std::vector<std::byte> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// Collects records and hands them to a replacement file in blocks.
class OutputWriter {
 public:
  explicit OutputWriter(ReplacementFile& file);

  // bytes is one record or a trailer, far smaller than a block.
  void Write(std::span<const std::byte> bytes);
  // Writes what is buffered, then commits the replacement.
  void Finish();

 private:
  void Flush();

  ReplacementFile& file_;
  std::vector<std::byte> buffer_;
  std::size_t used_ = 0;
};

}  // namespace orvandel
