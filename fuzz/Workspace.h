#pragma once
// Where a fuzz target puts the files of one input: a folder in memory (fast, so that a run
// reaches millions of inputs) or a real folder on disk (slow, but through the machine's own file
// system). Each target is linked with one of the two, which defines TheWorkspace().

#include <map>
#include <memory>
#include <string>

#include "core/files/FileSystem.h"
#include "FuzzInput.h"

namespace orvandel::fuzz {

// Every entry of the folder by name, with a regular file's bytes (shared, never changed).
using Snapshot = std::map<std::string, std::shared_ptr<const Bytes>>;

class Workspace {
 public:
  virtual ~Workspace() = default;
  // The path an operation is given for a file of the folder.
  virtual std::string Path(const std::string& name) const = 0;
  virtual void Write(const std::string& name, const Bytes& bytes) = 0;
  virtual Snapshot Take() const = 0;
  // Removes every file, ready for the next input.
  virtual void Clear() = 0;
  // The file system the operations are run with; empty for the machine's own.
  virtual FileSystem* fileSystem() = 0;
};

// The one workspace of the process, made on first use.
Workspace& TheWorkspace();

}  // namespace orvandel::fuzz
