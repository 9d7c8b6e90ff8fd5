#pragma once
// A private folder where a fuzz target writes the files of one input, preferably on a RAM disk
// so that the operations' syncs cost nothing. ORVANDEL_FUZZ_DIR chooses where it is made.

#include <map>
#include <optional>
#include <string>

#include "FuzzInput.h"

namespace orvandel::fuzz {

// Every entry of the folder by name, with a regular file's bytes.
using Snapshot = std::map<std::string, Bytes>;

class Workspace {
 public:
  // One per process, removed when the process exits normally.
  static Workspace& Get();

  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  void Write(const std::string& name, const Bytes& bytes) const;
  Snapshot Take() const;
  // Removes every file, ready for the next input.
  void Clear() const;

 private:
  Workspace();
  ~Workspace();
  std::string root_;
};

}  // namespace orvandel::fuzz
