/*
 * Moves bytes between files and one in-memory block in each direction. For reading, begin_ and
 * end_ bound what is buffered but not handed out, and unread_ counts what is still to come from
 * the file; Refill and ReadInto update them together, because Position() is computed from all
 * three. For writing, bytes reach the file through Send, which notes the ends of the output first,
 * and Finish comes last.
 */
#include "core/files/RecordStream.h"

#include <algorithm>

#include "core/Errors.h"

namespace orvandel {

// With 60-byte records the default block holds 262144 / 60 = 4369 records, so capacity_ is 262140.
SourceReader::SourceReader(SourceFile& file, std::string name, std::int64_t size, std::size_t recordLength,
                           RunMonitor& monitor)
    // A whole number of records per block, so a record never straddles two reads. The buffer is
    // left uninitialised: every byte is read into before it is used.
    : file_(file),
      name_(std::move(name)),
      size_(size),
      unread_(size),
      monitor_(monitor),
      capacity_(kBlockBytes / recordLength * recordLength),
      buffer_(std::make_unique_for_overwrite<std::byte[]>(capacity_)) {}

void SourceReader::Refill(std::size_t length) {
  const std::size_t kept = end_ - begin_;
  // The kept bytes may overlap their new place, hence memmove.
  std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
  begin_ = 0;
  end_ = kept;
  const auto wanted =
      static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(capacity_ - kept), unread_));
  const std::size_t target = kept + wanted;
  while (end_ < target) {
    const std::size_t count = file_.ReadSome(std::span(buffer_.get() + end_, target - end_));
    // A read may return fewer bytes than asked, so only a count of zero ends the loop.
    if (count == 0) break;
    end_ += count;
  }
  unread_ -= static_cast<std::int64_t>(end_ - kept);
  monitor_.Advance(static_cast<std::int64_t>(end_ - kept));
  // A short file fails only once the requested piece is incomplete; whatever arrived before that
  // is still handed out.
  if (end_ < length) throw SourceEndedEarly(name_);
}

void SourceReader::ReadInto(std::span<std::byte> bytes) {
  // What is buffered comes first, so that the pieces before and after stay in file order.
  std::size_t filled = std::min(end_ - begin_, bytes.size());
  std::memcpy(bytes.data(), buffer_.get() + begin_, filled);
  begin_ += filled;
  const std::size_t buffered = filled;
  // Capped by unread_, so bytes past the size given at construction are not read even if the file
  // has grown.
  const std::size_t wanted =
      buffered + static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(bytes.size() - buffered), unread_));
  while (filled < wanted) {
    const std::size_t count = file_.ReadSome(bytes.subspan(filled, wanted - filled));
    if (count == 0) break;
    filled += count;
  }
  unread_ -= static_cast<std::int64_t>(filled - buffered);
  monitor_.Advance(static_cast<std::int64_t>(filled - buffered));
  if (filled < bytes.size()) throw SourceEndedEarly(name_);
}

OutputWriter::OutputWriter(ReplacementFile& file)
    : file_(file), capacity_(kBlockBytes), buffer_(std::make_unique_for_overwrite<std::byte[]>(capacity_)) {}

void OutputWriter::WriteLarge(std::span<const std::byte> bytes) {
  // Earlier bytes must go out first to keep the order, and the emptied buffer then has room for
  // any piece below kDirectBytes.
  Flush();
  if (bytes.size() >= kDirectBytes) {
    Send(bytes);
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void OutputWriter::Flush() {
  if (used_ == 0) return;
  Send(std::span(buffer_.get(), used_));
  used_ = 0;
}

void OutputWriter::Send(std::span<const std::byte> bytes) {
  // Must precede the test below, since KeepEnds is what advances flushed_.
  KeepEnds(bytes);
  file_.WriteAll(bytes);
  if (flushed_ >= nextWriteback_) {
    file_.StartSync();
    nextWriteback_ = flushed_ + kWritebackBytes;
  }
}

void OutputWriter::KeepEnds(std::span<const std::byte> bytes) {
  // Only the first send fills head_, while tail_ is replaced by every send.
  if (flushed_ == 0) std::copy_n(bytes.begin(), std::min(kKeptBytes, bytes.size()), head_.begin());
  tailSize_ = std::min(kKeptBytes, bytes.size());
  std::copy(bytes.end() - static_cast<std::ptrdiff_t>(tailSize_), bytes.end(), tail_.begin());
  flushed_ += static_cast<std::int64_t>(bytes.size());
}

std::span<const std::byte> OutputWriter::FirstBytes(std::size_t length) const {
  if (flushed_ == 0) return {buffer_.get(), std::min(length, used_)};
  return std::span(head_).first(
      std::min<std::size_t>(length, static_cast<std::size_t>(std::min<std::int64_t>(flushed_, kKeptBytes))));
}

std::span<const std::byte> OutputWriter::LastBytes(std::size_t length) const {
  // Buffered bytes are newer than tail_, which describes only what was already sent.
  if (used_ > 0) {
    const std::size_t size = std::min(length, used_);
    return {buffer_.get() + used_ - size, size};
  }
  const std::size_t size = std::min(length, tailSize_);
  return std::span(tail_).subspan(tailSize_ - size, size);
}

void OutputWriter::Finish(RunMonitor& monitor) {
  Flush();
  monitor.Saving();
  file_.Sync();
  // A stop asked for during the sync throws here, so Commit is not reached.
  monitor.ThrowIfCancelled();
  file_.Commit(monitor.replaceExisting());
}

}  // namespace orvandel
