#include "ReasonCode.h"

#include <optional>

#include "Errors.h"
#include "FileSystem.h"

namespace orvandel::cli {
namespace {

// The source a result text names, counting from 1 ("Could not Open File #2"); the first for the
// verbs that read one.
std::optional<std::size_t> RefusedSource(const ResultText& result, std::size_t sourceCount) {
  if (result == messages::kSourceOpenFailed) return 0;
  for (std::size_t i = 0; i < sourceCount; ++i)
    if (result == messages::CouldNotOpenFile(i + 1)) return i;
  return std::nullopt;
}

}  // namespace

std::string ReasonCode(const ResultText& result, std::span<const std::string> sources) {
  if (const auto source = RefusedSource(result, sources.size()); source && *source < sources.size()) {
    NativeFileSystem files;
    return files.OpenSource(sources[*source]) ? "not_a_history_file" : "source_unreadable";
  }
  // Both say a source is too small or of neither kind.
  if (result == messages::kNoData || result == messages::kWrongFormat) return "not_a_history_file";
  if (result == messages::kNotCompatible) return "kinds_differ";
  if (result == messages::kExtractOutputFailed || result == messages::kConcatOutputFailed)
    return "output_unwritable";
  return "unknown";
}

std::string ReasonCode(NotHistory why) {
  switch (why) {
    case NotHistory::None:
      break;
    case NotHistory::CannotOpen:
      return "source_unreadable";
    case NotHistory::TooSmall:
    case NotHistory::Unrecognised:
      return "not_a_history_file";
  }
  return "unknown";
}

std::string ReasonCode(const std::exception& error) {
  if (dynamic_cast<const Cancelled*>(&error)) return "interrupted";
  if (dynamic_cast<const OutputExists*>(&error)) return "output_exists";
  if (dynamic_cast<const TimeError*>(&error)) return "invalid_record_time";
  if (dynamic_cast<const IoError*>(&error)) return "io_error";
  return "failed";
}

}  // namespace orvandel::cli
