/*
 * Moves record bytes between files and fixed-size buffers. Next hands out slices of the read
 * buffer and calls Refill only when too few bytes are left; Write gathers pieces and calls Flush
 * when the next one would not fit. Buffered output reaches the file only through Flush, so a
 * writer needs Finish, or a last Flush, before it goes away.
 */
#include "RecordStream.h"

#include <algorithm>
#include <cstring>

#include "Errors.h"

namespace orvandel {

SourceReader::SourceReader(SourceFile& file, std::string name, std::int64_t size, std::size_t recordLength,
                           ProgressMeter& progress)
    // A whole number of records per block, so a record never straddles two reads.
    : file_(file),
      name_(std::move(name)),
      unread_(size),
      progress_(progress),
      buffer_(kBlockBytes / recordLength * recordLength) {}

std::span<const std::byte> SourceReader::Next(std::size_t length) {
  if (end_ - begin_ < length) Refill(length);
  const std::span<const std::byte> piece(buffer_.data() + begin_, length);
  begin_ += length;
  return piece;
}

void SourceReader::Refill(std::size_t length) {
  const std::size_t kept = end_ - begin_;
  // The unserved tail moves to the front, which overwrites the span handed out before. The two
  // ranges may overlap, hence memmove.
  std::memmove(buffer_.data(), buffer_.data() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const auto wanted = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size() - kept), unread_));
  const std::size_t target = kept + wanted;
  while (end_ < target) {
    // One read may deliver less than asked for, so reading goes on until the target is reached or
    // a read gives 0.
    const std::size_t count = file_.ReadSome(std::span(buffer_).subspan(end_, target - end_));
    if (count == 0) break;
    end_ += count;
  }
  unread_ -= static_cast<std::int64_t>(end_ - kept);
  progress_.Advance(static_cast<std::int64_t>(end_ - kept));
  if (end_ < length) throw IoError("Could not read " + name_ + ": the file ended early (was it changed meanwhile?)");
}

OutputWriter::OutputWriter(ReplacementFile& file) : file_(file), buffer_(kBlockBytes) {}

void OutputWriter::Write(std::span<const std::byte> bytes) {
  if (buffer_.size() - used_ < bytes.size()) Flush();
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void OutputWriter::Flush() {
  file_.WriteAll(std::span(buffer_).first(used_));
  used_ = 0;
}

void OutputWriter::Finish() {
  Flush();
  file_.Commit();
}

}  // namespace orvandel
