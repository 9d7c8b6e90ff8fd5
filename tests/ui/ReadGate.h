#pragma once
// The machine's own files, with a gate the test controls in front of every source read: a run
// can be held part-way for as long as the test looks at the window, then let go.

#include <condition_variable>
#include <mutex>

#include "core/files/FileSystem.h"

namespace orvandel::test {

class ReadGate {
 public:
  // Lets the next `reads` reads through and holds every one after them.
  void Hold(int reads = 0);
  // Lets every held and later read through.
  void Release();
  // Whether a read is waiting at the gate: the run is held there.
  bool Holding() const;
  int ReadsDone() const;

  // Called by a source before each read. A read held for longer than any test takes goes on, so
  // that a failed test cannot hang.
  void Pass();

 private:
  mutable std::mutex mutex_;
  std::condition_variable opened_;
  bool held_ = false;
  int allowance_ = 0;
  int waiting_ = 0;
  int done_ = 0;
};

class GatedFileSystem final : public FileSystem {
 public:
  explicit GatedFileSystem(ReadGate& gate) : gate_(gate) {}
  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal = nullptr) override;
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal = nullptr) override;
  bool Exists(const std::string& path) override { return native_.Exists(path); }
  bool SameFile(const std::string& first, const std::string& second) override {
    return native_.SameFile(first, second);
  }
  std::string LandingPlace(const std::string& path) override { return native_.LandingPlace(path); }

 private:
  ReadGate& gate_;
  NativeFileSystem native_;
};

}  // namespace orvandel::test
