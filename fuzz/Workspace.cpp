/*
 * Keeps the files of one fuzz input in a temporary folder of a real file system. The folder is
 * made once per process, when the workspace is first asked for, and writing, snapshots and
 * clearing all work from its path in root_. A snapshot reads the files back into memory, so two of
 * them can be compared after the files themselves have changed.
 */
#include "Workspace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "Check.h"

namespace orvandel::fuzz {
namespace {

// The first that applies wins: the folder named by the environment, then /dev/shm if it is
// writable, since Linux holds it in memory, then /tmp.
std::string BaseFolder() {
  if (const char* chosen = std::getenv("ORVANDEL_FUZZ_DIR")) return chosen;
  if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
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

}  // namespace

Workspace& Workspace::Get() {
  static Workspace workspace;
  return workspace;
}

Workspace::Workspace() {
  std::string pattern = BaseFolder() + "/orvandel-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and root_ can be
  // set only afterwards.
  FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, pattern.c_str());
  root_ = pattern;
}

Workspace::~Workspace() {
  // rmdir removes only an empty folder, so the files must go first.
  Clear();
  ::rmdir(root_.c_str());
}

void Workspace::Write(const std::string& name, const Bytes& bytes) const {
  const std::string path = Path(name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  FUZZ_CHECK(fd >= 0, path.c_str());
  FUZZ_CHECK(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), path.c_str());
  ::close(fd);
}

Snapshot Workspace::Take() const {
  Snapshot snapshot;
  ForEachEntry(root_, [&](const std::string& name) { snapshot[name] = ReadAll(Path(name)); });
  return snapshot;
}

void Workspace::Clear() const {
  ForEachEntry(root_, [&](const std::string& name) { ::unlink(Path(name).c_str()); });
}

}  // namespace orvandel::fuzz
