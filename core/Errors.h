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

// A stored record time that is not a usable date (NaN, infinite, or too large).
class TimeError : public HistoryError {
 public:
  using HistoryError::HistoryError;
};

}  // namespace orvandel
