#pragma once
// Every line the program writes to standard error starts with "orvandel-cli: ", usage errors and
// run-time errors alike, as coreutils do: in a script's log a message says where it came from.
// The progress line is drawn past the stream (TerminalProgress) and is not touched.

#include <ostream>
#include <streambuf>
#include <string>

namespace orvandel::cli {

inline constexpr const char* kProgramPrefix = "orvandel-cli: ";

// Puts the prefix in front of each line that passes through to `target`.
class LinePrefixBuffer final : public std::streambuf {
 public:
  LinePrefixBuffer(std::streambuf* target, std::string prefix) : target_(target), prefix_(std::move(prefix)) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override { return target_->pubsync(); }

 private:
  std::streambuf* target_;
  std::string prefix_;
  bool atLineStart_ = true;
};

// Routes `stream` through a LinePrefixBuffer for as long as the object lives; the stream keeps
// its identity, so that it is still known for what it is (standard error, maybe a terminal).
class PrefixedLines {
 public:
  PrefixedLines(std::ostream& stream, std::string prefix);
  ~PrefixedLines();
  PrefixedLines(const PrefixedLines&) = delete;
  PrefixedLines& operator=(const PrefixedLines&) = delete;

 private:
  std::ostream& stream_;
  std::streambuf* original_;
  LinePrefixBuffer buffer_;
};

}  // namespace orvandel::cli
