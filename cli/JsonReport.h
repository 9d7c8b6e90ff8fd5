#pragma once
// --json of the writing verbs: the outcome of a run as one JSON document on standard output, in
// place of the success line and the counts. What was read from each source, what was written
// (or, on a dry run, would be), and, when the run refused or failed, why: a code beside the
// text. The exit status is the same as without --json, and the messages on standard error stay.
//
// {"schema": 2, "verb": "concat", "result": "success", "dry_run": false,
//  "sources": [{"path": ..., "records_read": ..., "records_kept": ..., "same_minute_dropped": ...}],
//  "outputs": [{"path": ..., "records": ..., "bytes": ..., "first": ISO 8601, "last": ISO 8601}],
//  "reason": null or {"code": ..., "message": ..., "detail": ...}}

#include <exception>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "core/operations/Messages.h"
#include "core/files/OperationCounts.h"
#include "core/files/Refusal.h"

namespace orvandel::cli {

// Versions the shape of every JSON document the program prints; raised when a field changes
// meaning or goes away (new fields may come without it). Every document names its keys and its
// codes in snake_case, as the export's columns are named, and gives every time as ISO 8601 with
// its offset (a day alone as YYYY-MM-DD).
inline constexpr int kJsonSchema = 2;

// Prints a document on `out`, flushed: a script may be reading it while the program ends.
void PrintJson(std::ostream& out, const nlohmann::ordered_json& document);

// A local standard time as ISO 8601 with the offset in force, for JSON.
nlohmann::ordered_json JsonTime(const std::optional<std::int64_t>& localMilliseconds);
// A local standard time `minutesEast` east of UTC as {"local": ISO 8601 with the offset,
// "utc": ISO 8601 in UTC}.
nlohmann::ordered_json LocalAndUtcJson(std::int64_t localMilliseconds, int minutesEast);

class JsonReport {
 public:
  JsonReport(std::ostream& out, std::string verb, std::vector<std::string> sources, bool dryRun);

  // What each source gave (from any run that filled in the counts).
  void AddSourceCounts(const OperationCounts& counts);
  // A file written, or one that a dry run would write.
  void AddOutput(const std::string& path, const OperationCounts& counts);

  // What only this verb tells (repair's changes, export's rows), printed after the outputs.
  void AddDetails(const std::string& key, nlohmann::ordered_json details);

  // Each prints the document: the run ended.
  void Succeed() const;
  // A refusal before any work: the result text, its second line, and its kind as the core named it.
  void Refuse(const ResultText& result, const std::string& detail, RefusalKind kind) const;
  // A failure part-way, or a refusal met later (an existing output, an interruption).
  void Fail(const std::exception& error, const std::string& message) const;

 private:
  void Print(const std::string& result, nlohmann::ordered_json reason) const;

  std::ostream& out_;
  std::string verb_;
  std::vector<std::string> sources_;
  bool dryRun_;
  nlohmann::ordered_json sourceCounts_ = nlohmann::ordered_json::array();
  nlohmann::ordered_json outputs_ = nlohmann::ordered_json::array();
  nlohmann::ordered_json details_ = nlohmann::ordered_json::object();
};

}  // namespace orvandel::cli
