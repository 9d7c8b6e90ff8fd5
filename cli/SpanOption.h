#pragma once
// -y/--year or --from/--to, as the verbs that read a span of records take them: a calendar year,
// or a span whose ends are dates or times (a date stands for its whole day, both ends included),
// in local standard time.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace orvandel::cli {

// Local standard times [from, until), milliseconds since 1899-12-30.
struct RecordSpan {
  std::optional<std::int64_t> from;
  std::optional<std::int64_t> until;
};

class SpanOption {
 public:
  void Define(CLI::App& verb);
  // The span given, checked: a usage error names the verb's help.
  RecordSpan Span(const std::string& verb) const;

 private:
  std::string year_;
  std::string from_;
  std::string to_;
};

}  // namespace orvandel::cli
