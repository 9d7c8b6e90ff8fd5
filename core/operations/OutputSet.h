#pragma once
// The new files of a run that writes several at once (the years of a split, the months of a
// Cumulus export), saved as one: each is written beside its path, and only once every one is
// complete are they moved into place, one after another. Should one of those moves fail, the ones
// already made are taken back (a file that was replaced is put back under its name, a new one is
// removed) before the error is thrown. Only a crash in the middle of the moves can leave some
// files replaced, and the replaced files then remain beside them as ".NAME.<random>.old".

#include <memory>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/OperationOptions.h"
#include "core/files/Refusal.h"

namespace orvandel {

class OutputSet {
 public:
  // `period` names what each file holds ("year", "month"), for the messages.
  OutputSet(FileSystem& files, const OperationOptions& options, std::string source, std::string period);

  // Thrown, not returned: the files come and go while the records are read.
  struct NotCreated {
    Refusal refusal;
  };

  // A new file for `path`, which holds the records of `name` ("2024", "March 2024"). A path that reaches the source or another file of the set (through
  // links) is refused as NotCreated, with or without leave to replace; one that exists without
  // leave to replace throws OutputExists (as early as it can be known; the move checks again).
  ReplacementFile& Add(const std::string& path, std::string name);

  std::size_t size() const { return outputs_.size(); }

  // Has the disk start on every file, then waits for them all.
  void SyncAll();
  // Moves every file into place, or none (see above). A kept old file is removed only once every
  // new file is in place; one that cannot be put back stays, and the error says where.
  void CommitAll();

 private:
  struct Output {
    std::string path;
    std::string name;
    std::unique_ptr<ReplacementFile> file;
  };

  void RefuseSharedFile(const std::string& path) const;
  static std::string NotPutBack(const Output& output);

  FileSystem& files_;
  const OperationOptions& options_;
  std::string source_;
  std::string period_;
  std::vector<Output> outputs_;
};

}  // namespace orvandel
