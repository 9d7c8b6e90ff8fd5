#pragma once
// "-" as info's FILE: standard input, read whole into memory first, since a report needs the
// file's size before its first record and a pipe cannot tell it. Other paths are the machine's
// own files.

#include <string>
#include <vector>

#include "core/files/FileSystem.h"

namespace orvandel::cli {

inline constexpr const char* kStandardInputName = "-";

class StandardInputFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) override;
  // Reports never write.
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string&, Refusal* = nullptr) override {
    return nullptr;
  }

 private:
  NativeFileSystem files_;
};

}  // namespace orvandel::cli
