/*
 * Passes text on to another stream buffer and puts a prefix before each line. PrefixedLines
 * installs the buffer in a stream and takes it out again. The buffer has no put area, so
 * characters go through overflow or xsputn, and atLineStart_ carries the state from one write to
 * the next.
 */
#include "ErrorPrefix.h"

namespace orvandel::cli {

LinePrefixBuffer::int_type LinePrefixBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char character = traits_type::to_char_type(c);
  return xsputn(&character, 1) == 1 ? c : traits_type::eof();
}

std::streamsize LinePrefixBuffer::xsputn(const char* text, std::streamsize count) {
  for (std::streamsize at = 0; at < count;) {
    // The prefix waits for a line's first character, so a line break at the end of the text leaves
    // no lone prefix behind.
    if (atLineStart_) {
      const auto length = static_cast<std::streamsize>(prefix_.size());
      if (target_->sputn(prefix_.data(), length) != length) return at;
      atLineStart_ = false;
    }
    std::streamsize end = at;
    while (end < count && text[end] != '\n') ++end;
    if (end < count) {
      ++end;  // the line break itself
      atLineStart_ = true;
    }
    if (target_->sputn(text + at, end - at) != end - at) return at;
    at = end;
  }
  return count;
}

PrefixedLines::PrefixedLines(std::ostream& stream, std::string prefix)
    : stream_(stream), original_(stream.rdbuf()), buffer_(original_, std::move(prefix)) {
  stream_.rdbuf(&buffer_);
}

PrefixedLines::~PrefixedLines() {
  // Flushed while the prefix buffer is still installed. The old buffer must be back before buffer_
  // is destroyed, or the stream would point to a dead object.
  stream_.flush();
  stream_.rdbuf(original_);
}

}  // namespace orvandel::cli
