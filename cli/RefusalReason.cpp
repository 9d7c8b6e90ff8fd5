/*
 * Opens the file once more just to learn the refusal's reason; no reason is kept between calls.
 */
#include "RefusalReason.h"

#include "core/operations/FileIO.h"

namespace orvandel::cli {

std::string SourceReason(const std::string& path) {
  NativeFileSystem files;
  HistoryFile file;
  Refusal refusal;
  if (OpenHistoryFile(path, file, files, &refusal)) return "a history file of its own kind";
  return refusal.reason;
}

}  // namespace orvandel::cli
