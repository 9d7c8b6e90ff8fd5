#pragma once
// What a caller may set for one file operation: where the files live, how it hears of progress,
// how it asks the run to stop, and whether the new file may replace one that exists.

#include <cstdint>
#include <functional>

#include "core/files/FileSystem.h"
#include "core/files/OperationCounts.h"

namespace orvandel {

// Bytes read so far, of all sources, reported once per block (never per record).
using ProgressCallback = std::function<void(std::int64_t bytesDone, std::int64_t bytesTotal)>;

struct OperationOptions {
  FileSystem* fileSystem = nullptr;  // the machine's own files when empty
  ProgressCallback progress;
  // Asked once per block and once more just before the new file replaces the output: true stops
  // the run there (Cancelled), leaving the output as it was. After that point the run completes.
  std::function<bool()> cancelled;
  // Called once every record is written, when the new file is being made durable and moved
  // into place: the phase that can take seconds on a slow disk.
  std::function<void()> saving;
  // False: a file found at the output path when the new file is moved into place stays there,
  // and the run ends with OutputExists instead.
  bool replaceExisting = true;
  // True: every step but writing. The sources are read to their end and the counts filled in, but
  // no file is created, not even for a moment.
  bool dryRun = false;
  // Filled in by a run that succeeds, when given.
  OperationCounts* counts = nullptr;
  // Filled in, when given, by a run refused before its work: the file the result text concerns
  // and the reason, as the file system or the operation found it.
  Refusal* refusal = nullptr;
};

}  // namespace orvandel
