#pragma once
// The failures that end a file operation part-way. Refusals found before any work starts are
// not exceptions: the operations report those as their result text.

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

// A source that holds fewer bytes than it did when it was measured: it changed while being read.
inline IoError SourceEndedEarly(const std::string& name) {
  return IoError("Could not read " + name + ": the file ended early (was it changed meanwhile?)");
}

// A stored record time that is not a usable date (NaN, infinite, or too large).
class TimeError : public HistoryError {
 public:
  using HistoryError::HistoryError;
};

}  // namespace orvandel
