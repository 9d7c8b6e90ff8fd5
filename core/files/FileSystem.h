#pragma once
// The file access the operations use, behind a small interface so that tests can make a
// read, a write or the final rename fail. Opening reports failure as an empty pointer (a
// refusal), and says which file and why in the Refusal it is given; every later failure throws
// IoError.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/files/Refusal.h"

namespace orvandel {

// An existing regular file opened for reading only.
class SourceFile {
 public:
  virtual ~SourceFile() = default;
  virtual std::int64_t Size() = 0;
  // Reads up to buffer.size() bytes; returns 0 only at the end of the file.
  virtual std::size_t ReadSome(std::span<std::byte> buffer) = 0;
  virtual void Seek(std::int64_t offset) = 0;
  // Whether ReadSomeAt works: reads at offsets, which several threads may make at once, each in
  // its own stretch of the file. Not by default.
  virtual bool ReadsAtOffsets() const { return false; }
  // Reads up to buffer.size() bytes from `offset` on, leaving the read position where it was;
  // returns 0 only at the end of the file. Only where ReadsAtOffsets() says so.
  virtual std::size_t ReadSomeAt(std::int64_t offset, std::span<std::byte> buffer);
};

// A new file that replaces the file at its path only when committed. Until then the path keeps
// whatever it held; a replacement destroyed without Commit() leaves no trace.
class ReplacementFile {
 public:
  virtual ~ReplacementFile() = default;
  virtual void WriteAll(std::span<const std::byte> bytes) = 0;
  // Makes the written bytes durable.
  virtual void Sync() = 0;
  // Starts writing the bytes out without waiting, so that several files saved together go to the
  // disk at once rather than one after another. Sync() still waits for them.
  virtual void StartSync() {}
  // Moves the synced file to the path. replaceExisting false: a file found at the path stays,
  // and OutputExists is thrown (the exclusive move happens in one step, with no window between
  // a check and the move).
  virtual void Commit(bool replaceExisting) = 0;

  // For runs that save several files as one. Like Commit, but a file this one replaces is kept
  // aside until Release(); Revert() then puts it back, or removes the new file where there was
  // none. The default cannot take a commit back: a file system that can, says so by overriding.
  // Revert() throws IoError when the old file cannot be put back; it then stays where KeptPath()
  // says, and is never removed: only Release() removes it, once the new file is confirmed.
  virtual void CommitRevertibly(bool replaceExisting) { Commit(replaceExisting); }
  // Like CommitRevertibly, but leaves making the new name durable to SyncName(): a run that saves
  // many files in one folder then syncs the folder once, not once a file (the later syncs find
  // nothing left to do).
  virtual void CommitRevertiblyUnsynced(bool replaceExisting) { CommitRevertibly(replaceExisting); }
  virtual void SyncName() {}
  virtual void Revert() {}
  virtual void Release() {}
  // Where the file a revertible commit replaced waits until Release() or Revert(); empty when
  // there was none or it is gone.
  virtual std::string KeptPath() const { return {}; }

  // Only a dry run's stand-in, which writes nothing, answers these: the bytes it was given, and
  // room the run holds on the same disk beside it while it is saved (the other files of the run,
  // scratch files), which its Sync() then asks for as well. A real file answers by being written.
  virtual std::int64_t UnwrittenBytes() const { return 0; }
  virtual void AlsoNeedsRoomFor(std::int64_t bytes) { (void)bytes; }
};

// A file of the run's own, for what does not fit in memory: written from its start, then read back
// (Seek, ReadSome). No other program can open it by name, and it is gone once destroyed, whatever
// ended the run.
class ScratchFile : public SourceFile {
 public:
  virtual void WriteAll(std::span<const std::byte> bytes) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Empty when the path cannot be opened or is not a regular file; `refusal` then says why.
  virtual std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) = 0;
  // Empty when no file can be created beside the path, or the path cannot be written; `refusal`
  // then says which file and why.
  virtual std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path,
                                                             Refusal* refusal = nullptr) = 0;
  // What CreateReplacement would refuse for the path, found without creating anything, and whether
  // there is room for `size` bytes where the file system can tell: for dry runs. Nothing refused
  // by default.
  virtual Refusal CheckReplacement(const std::string& path, std::int64_t size) {
    (void)path;
    (void)size;
    return {};
  }
  // Whether anything is at the path (a dangling link included) but a folder: the one answer to
  // "would an output replace something here?" for every front end. A folder is nothing an output
  // replaces: creating the output there refuses it as a folder (FolderAsOutputRefusal). A path that cannot be looked at (a name
  // too long, a folder that may not be read) holds nothing as far as this says; creating the file
  // there then refuses with the true reason. The move into place checks again; a file system that
  // cannot tell says no.
  virtual bool Exists(const std::string& path) {
    (void)path;
    return false;
  }
  // Whether both paths name one existing file (through links and other spellings), so that an
  // operation can refuse to replace its own source. A file system that cannot tell compares names.
  virtual bool SameFile(const std::string& first, const std::string& second) { return first == second; }
  // Where a new file at the path would land: links followed (a dangling one too, as the move into
  // place follows it) and folders resolved where the file system can; the path itself otherwise.
  // OneFile (OutputPlaces.h) compares these for names where nothing is yet.
  virtual std::string LandingPlace(const std::string& path) { return path; }
  // A scratch file in the folder of `besidePath` (on the output's disk, where there is room for
  // it). Empty when none can be made there, `refusal` then saying why; a file system without
  // scratch files never makes one.
  virtual std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath, Refusal* refusal = nullptr) {
    Report(refusal, {besidePath, 0, "this file system keeps no temporary files"});
    return nullptr;
  }
};

// The machine's own files.
class NativeFileSystem final : public FileSystem {
 public:
  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) override;
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal = nullptr) override;
  Refusal CheckReplacement(const std::string& path, std::int64_t size) override;
  bool Exists(const std::string& path) override;
  bool SameFile(const std::string& first, const std::string& second) override;
#ifndef _WIN32
  std::string LandingPlace(const std::string& path) override;
#endif
  std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath, Refusal* refusal = nullptr) override;
};

}  // namespace orvandel
