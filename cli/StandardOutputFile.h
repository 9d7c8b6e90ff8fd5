#pragma once
// Standard output as the destination of an export (`-o -`): written as it comes, in binary so that
// Windows does not turn the CSV's line ends into three bytes, and never replaced or committed.

#include "core/files/FileSystem.h"

namespace orvandel::cli {

class StandardOutputFile final : public ReplacementFile {
 public:
  StandardOutputFile();
  void WriteAll(std::span<const std::byte> bytes) override;
  // Flushes what is written; a pipe or terminal has nothing to make durable.
  void Sync() override;
  void Commit(bool replaceExisting) override;
};

}  // namespace orvandel::cli
