#pragma once
// Block-buffered reading and writing of records: one system call per block, not per record.
// The per-record calls are inline, so a loop over records compiles to plain loads and copies.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "core/files/FileSystem.h"
#include "core/files/RunMonitor.h"

namespace orvandel {

// 256 KiB: large enough that system calls cost little, small enough to stay in the processor's
// cache between a read and the loop over its records.
// The fuzz build makes blocks tiny, so that its small inputs cross many block boundaries.
#ifdef ORVANDEL_BLOCK_BYTES
inline constexpr std::size_t kBlockBytes = ORVANDEL_BLOCK_BYTES;
#else
inline constexpr std::size_t kBlockBytes = std::size_t{256} << 10;
#endif

// Reads the first `size` bytes of a source, in order, in pieces of the caller's choosing.
class SourceReader {
 public:
  SourceReader(SourceFile& file, std::string name, std::int64_t size, std::size_t recordLength,
               RunMonitor& monitor);

  // The next `length` bytes, valid until the following call. Throws IoError if the file
  // ends before them (it shrank after it was measured).
  std::span<const std::byte> Next(std::size_t length) {
    if (end_ - begin_ < length) [[unlikely]]
      Refill(length);
    const std::span<const std::byte> piece(buffer_.get() + begin_, length);
    pieceBegin_ = begin_;
    begin_ += length;
    return piece;
  }

  // The next whole records already read, at least one and at most `most`, so that a caller can
  // work through a block in one loop. Valid until the following call.
  std::span<const std::byte> NextRecords(std::size_t length, std::int64_t most) {
    if (end_ - begin_ < length) Refill(length);
    const std::size_t ready = (end_ - begin_) / length;
    const std::size_t count =
        most < static_cast<std::int64_t>(ready) ? static_cast<std::size_t>(most) : ready;
    return Next(count * length);
  }

  // Fills `bytes` with the next bytes straight from the file, past the buffer, for a pass that
  // keeps blocks of its own (handed to another thread); what is buffered comes first. Throws
  // IoError if the file ends before `bytes` is full.
  void ReadInto(std::span<std::byte> bytes);

  const std::string& name() const { return name_; }
  // Bytes handed out so far: the offset in the file of the next byte.
  std::int64_t Position() const { return size_ - unread_ - static_cast<std::int64_t>(end_ - begin_); }
  // The piece the last call handed out (still valid), and its offset in the file: where a caller
  // looks for the record that just failed it.
  std::span<const std::byte> LastPiece() const {
    return std::span<const std::byte>(buffer_.get() + pieceBegin_, begin_ - pieceBegin_);
  }
  std::int64_t LastPieceOffset() const { return Position() - static_cast<std::int64_t>(begin_ - pieceBegin_); }

 private:
  void Refill(std::size_t length);

  SourceFile& file_;
  std::string name_;
  std::int64_t size_;
  std::int64_t unread_;  // bytes of the file not yet in the buffer
  RunMonitor& monitor_;
  std::size_t capacity_;
  std::unique_ptr<std::byte[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t pieceBegin_ = 0;
};

// The read loop of every pass: the next `recordCount` records of `length` bytes handed to `visit`
// a block at a time, each block whole records.
template <typename Visit>
void ForEachBlock(SourceReader& reader, std::size_t length, std::int64_t recordCount, Visit&& visit) {
  for (std::int64_t remaining = recordCount; remaining > 0;) {
    const std::span<const std::byte> block = reader.NextRecords(length, remaining);
    remaining -= static_cast<std::int64_t>(block.size() / length);
    visit(block);
  }
}

// Collects records and hands them to a replacement file in blocks. Pieces of half a block or
// more (runs of records copied as they were read) go to the file directly, without a copy.
class OutputWriter {
 public:
  explicit OutputWriter(ReplacementFile& file);

  void Write(std::span<const std::byte> bytes) {
    if (capacity_ - used_ < bytes.size() || bytes.size() >= kDirectBytes) [[unlikely]]
      return WriteLarge(bytes);
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  // One record of a length known when compiling: copied without a call.
  template <std::size_t kLength>
  void Write(std::span<const std::byte, kLength> record) {
    if (capacity_ - used_ < kLength) [[unlikely]]
      Flush();
    std::memcpy(buffer_.get() + used_, record.data(), kLength);
    used_ += kLength;
  }

  // Writes what is buffered, makes it durable and moves it into place, unless a stop was asked
  // for by then: the last point at which the old output can still be kept.
  void Finish(RunMonitor& monitor);

  // Writes what is buffered, without saving it: for runs that save several files as one.
  void Flush();

  std::int64_t BytesWritten() const { return flushed_ + static_cast<std::int64_t>(used_); }
  // The first and the last `length` bytes written so far, for whole records of up to 56 bytes
  // written in whole records: what the caller reports as the output's first and last record.
  std::span<const std::byte> FirstBytes(std::size_t length) const;
  std::span<const std::byte> LastBytes(std::size_t length) const;

 private:
  static constexpr std::size_t kDirectBytes = kBlockBytes / 2;
  static constexpr std::size_t kKeptBytes = 56;
  static constexpr std::int64_t kWritebackBytes = std::int64_t{8} << 20;

  void WriteLarge(std::span<const std::byte> bytes);
  // Hands bytes to the file, and every few megabytes has the disk start on them: a large output
  // is then mostly on the disk by the end, and the final sync waits for the last few only.
  void Send(std::span<const std::byte> bytes);
  // Keeps the ends of what goes to the file, so that they can be told after it left the buffer.
  void KeepEnds(std::span<const std::byte> bytes);

  ReplacementFile& file_;
  std::size_t capacity_;
  std::unique_ptr<std::byte[]> buffer_;
  std::size_t used_ = 0;
  std::int64_t flushed_ = 0;
  std::int64_t nextWriteback_ = kWritebackBytes;
  std::array<std::byte, kKeptBytes> head_{};
  std::array<std::byte, kKeptBytes> tail_{};
  std::size_t tailSize_ = 0;
};

}  // namespace orvandel
