// The workspace of a target that runs in memory: files are names in a MemoryFileSystem.
#include "MemoryFileSystem.h"
#include "Workspace.h"

namespace orvandel::fuzz {
namespace {

class MemoryWorkspace final : public Workspace {
 public:
  std::string Path(const std::string& name) const override { return name; }
  void Write(const std::string& name, const Bytes& bytes) override { files_.Put(name, bytes); }

  Snapshot Take() const override {
    Snapshot snapshot;
    for (const auto& [name, bytes] : files_.files()) snapshot.emplace(name, bytes);
    return snapshot;
  }

  void Clear() override { files_.Clear(); }
  FileSystem* fileSystem() override { return &files_; }

 private:
  MemoryFileSystem files_;
};

}  // namespace

Workspace& TheWorkspace() {
  static MemoryWorkspace workspace;
  return workspace;
}

}  // namespace orvandel::fuzz
