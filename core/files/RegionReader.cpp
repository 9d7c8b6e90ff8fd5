/*
 * Loads a region buffer by buffer: Refill reads from position_ and resets next_ and filled_, which
 * the inline Next() then uses up record by record before it calls Refill again.
 */
#include "core/files/RegionReader.h"

#include <algorithm>

#include "core/Errors.h"

namespace orvandel {

namespace {

// Whole records, at least one, and never more than the region holds: a short run costs no more
// than its records.
std::size_t BufferBytes(std::size_t wanted, std::size_t recordLength, std::int64_t regionBytes) {
  // For 60-byte records, a wish of 100 bytes gives 60, and so does a wish of 10.
  const std::size_t whole = std::max(wanted / recordLength, std::size_t{1}) * recordLength;
  return static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(whole), std::max<std::int64_t>(regionBytes, 0)));
}

}  // namespace

RegionReader::RegionReader(SourceFile& file, const std::string& name, std::int64_t begin, std::int64_t end,
                           std::size_t recordLength, std::size_t bufferBytes, RunMonitor& monitor)
    : file_(file),
      name_(name),
      position_(begin),
      end_(end),
      length_(recordLength),
      capacity_(BufferBytes(bufferBytes, recordLength, end - begin)),
      buffer_(std::make_unique_for_overwrite<std::byte[]>(capacity_)),
      monitor_(monitor) {}

bool RegionReader::Refill() {
  const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(capacity_), end_ - position_));
  // Nothing is changed at the end of the region, so further calls to Next() keep returning empty.
  if (wanted == 0) return false;
  file_.Seek(position_);
  std::size_t got = 0;
  while (got < wanted) {
    const std::size_t count = file_.ReadSome(std::span(buffer_.get() + got, wanted - got));
    if (count == 0) throw SourceEndedEarly(name_);
    got += count;
  }
  // RecordNumber() relies on this being the buffer's end: with ten 60-byte records loaded from
  // offset 0 and one returned, (600 - 540) / 60 = 1.
  position_ += static_cast<std::int64_t>(got);
  next_ = 0;
  filled_ = got;
  monitor_.Advance(static_cast<std::int64_t>(got));
  return true;
}

}  // namespace orvandel
