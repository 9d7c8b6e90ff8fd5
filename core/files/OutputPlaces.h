#pragma once
// Whether two files of one run are one file: an output over a source, or two outputs that would
// replace each other. Spellings and links count, a dangling link too: it is followed when the new
// file is moved into place, so it lands where the link points.

#include <span>
#include <string>

#include "core/files/FileSystem.h"

namespace orvandel {

// The same file now, or, for a name where nothing is yet, the same place however it is spelled.
bool OneFile(FileSystem& files, const std::string& first, const std::string& second);

// The first of `others` that `path` would land on as one file, or nullptr.
const std::string* FileAmong(FileSystem& files, const std::string& path, std::span<const std::string> others);

}  // namespace orvandel
