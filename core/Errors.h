#pragma once
// The failures that end a file operation part-way. Refusals found before any work starts are
// not exceptions: the operations report those as their result text.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orvandel {

class HistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read, write, sync, rename or close that failed after the files were open.
class IoError : public HistoryError {
 public:
  using HistoryError::HistoryError;
};

// A write that found no room: a full disk, a quota, or the file size limit.
class NoRoomError : public IoError {
 public:
  using IoError::IoError;
};

// A source that holds fewer bytes than it did when it was measured: it changed while being read.
inline IoError SourceEndedEarly(const std::string& name) {
  return IoError("Could not read " + name + ": the file ended early (was it changed meanwhile?)");
}

// The caller asked the run to stop before the new file replaced the output: nothing changed.
class Cancelled : public HistoryError {
 public:
  Cancelled() : HistoryError("The run was cancelled; nothing was changed") {}
};

// Without leave to replace, a file that appeared at the output path while the run worked stays.
class OutputExists : public HistoryError {
 public:
  explicit OutputExists(const std::string& path) : HistoryError("File exists: " + path), path_(path) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A stored record time that is not a usable date (NaN, infinite, or too large). Where times are
// compared only the value is known; the operation adds the file and the record number (from 1).
class TimeError : public HistoryError {
 public:
  explicit TimeError(double value);
  TimeError(const std::string& file, std::int64_t record, double value);
  double value() const { return value_; }

 private:
  double value_;
};

}  // namespace orvandel
