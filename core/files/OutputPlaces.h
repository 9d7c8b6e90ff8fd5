#pragma once
// Whether two files of one run are one file: an output over a source, or two outputs that would
// replace each other. Spellings and links count, a dangling link too: it is followed when the new
// file is moved into place, so it lands where the link points.

#include <span>
#include <string>

#include "core/files/FileSystem.h"
#include "core/files/Refusal.h"

namespace orvandel {

// The same file now, or, for a name where nothing is yet, the same place however it is spelled.
bool OneFile(FileSystem& files, const std::string& first, const std::string& second);

// The first of `others` that `path` would land on as one file, or nullptr.
const std::string* FileAmong(FileSystem& files, const std::string& path, std::span<const std::string> others);

// What a file a run writes besides its outputs (a picture) would replace, and may never, with leave
// to replace or without: one of the run's sources (kind SourceIsOutput) or of its outputs
// (TwoNamesOneFile), however spelled, links and dangling links included. The one check of the
// command line and both windows.
struct RunFileClash {
  const std::string* file = nullptr;  // none: no file of the run is there
  RefusalKind kind = RefusalKind::Unspecified;
  explicit operator bool() const { return file != nullptr; }
};
RunFileClash ClashWithRunFiles(FileSystem& files, const std::string& path, std::span<const std::string> sources,
                               std::span<const std::string> outputs = {});

}  // namespace orvandel
