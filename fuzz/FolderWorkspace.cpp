// The workspace of a target that goes through real files: a private folder, preferably on a RAM
// disk so that the operations' syncs cost little. ORVANDEL_FUZZ_DIR chooses where it is made.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Check.h"
#include "Workspace.h"

namespace orvandel::fuzz {
namespace {

std::string BaseFolder() {
  if (const char* chosen = std::getenv("ORVANDEL_FUZZ_DIR")) return chosen;
  if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  if (const char* temporary = std::getenv("TMPDIR")) return temporary;
  return "/tmp";
}

Bytes ReadAll(const std::string& path) {
  Bytes bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(fd >= 0, path.c_str());
  std::byte block[4096];
  for (ssize_t count; (count = ::read(fd, block, sizeof block)) > 0;)
    bytes.insert(bytes.end(), block, block + count);
  ::close(fd);
  return bytes;
}

// Names are gathered first, so that a visit may remove the entry.
template <typename Visit>
void ForEachEntry(const std::string& root, Visit visit) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(root.c_str());
  FUZZ_CHECK(folder != nullptr, root.c_str());
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(folder);
  for (const std::string& name : names) visit(name);
}

class FolderWorkspace final : public Workspace {
 public:
  FolderWorkspace() {
    std::string pattern = BaseFolder() + "/orvandel-fuzz-XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, pattern.c_str());
    root_ = pattern;
  }

  ~FolderWorkspace() override {
    Clear();
    ::rmdir(root_.c_str());
  }

  std::string Path(const std::string& name) const override { return root_ + "/" + name; }

  void Write(const std::string& name, const Bytes& bytes) override {
    const std::string path = Path(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    FUZZ_CHECK(fd >= 0, path.c_str());
    FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), path.c_str());
    ::close(fd);
  }

  Snapshot Take() const override {
    Snapshot snapshot;
    ForEachEntry(root_, [&](const std::string& name) {
      snapshot[name] = std::make_shared<const Bytes>(ReadAll(Path(name)));
    });
    return snapshot;
  }

  void Clear() override {
    ForEachEntry(root_, [&](const std::string& name) { ::unlink(Path(name).c_str()); });
  }

  FileSystem* fileSystem() override { return nullptr; }

 private:
  std::string root_;
};

}  // namespace

Workspace& TheWorkspace() {
  // Removed when the process exits normally.
  static FolderWorkspace workspace;
  return workspace;
}

}  // namespace orvandel::fuzz
