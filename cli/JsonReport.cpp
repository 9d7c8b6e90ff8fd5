/*
 * Gathers what a run read and wrote, then prints it as one JSON document. The Add calls store
 * counts, outputs and extra details in JSON members; Succeed, Refuse and Fail each pick a result
 * word and a reason and pass them to Print, which assembles the whole. Printing clears nothing and
 * what is added later is not shown, so the Add calls come first and a run ends in one of the
 * three.
 */
#include "JsonReport.h"

#include "core/Errors.h"
#include "ReasonCode.h"
#include "TextOutput.h"
#include "TimeBasis.h"

namespace orvandel::cli {

void PrintJson(std::ostream& out, const nlohmann::ordered_json& document) {
  // File names need not be UTF-8: bytes that are not come out as U+FFFD rather than failing.
  out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
}

nlohmann::ordered_json JsonTime(const std::optional<std::int64_t>& localMilliseconds) {
  // A missing time becomes JSON null, so "first" and "last" keep their keys even when there is no
  // time to give.
  if (!localMilliseconds) return nullptr;
  return IsoDateTimeText(*localMilliseconds, StandardMinutesEast());
}

nlohmann::ordered_json LocalAndUtcJson(std::int64_t localMilliseconds, int minutesEast) {
  return {{"local", IsoDateTimeText(localMilliseconds, minutesEast)},
          {"utc", IsoDateTimeText(ClockUtcMilliseconds(localMilliseconds, minutesEast), 0)}};
}

JsonReport::JsonReport(std::ostream& out, std::string verb, std::vector<std::string> sources, bool dryRun)
    : out_(out), verb_(std::move(verb)), sources_(std::move(sources)), dryRun_(dryRun) {}

void JsonReport::AddSourceCounts(const OperationCounts& counts) {
  // Stops at the shorter list: three paths with two read counts give two entries. recordsKept is
  // indexed alike, so it must be as long. The first source shows 0 dropped without asking Dropped.
  for (std::size_t i = 0; i < sources_.size() && i < counts.recordsRead.size(); ++i) {
    sourceCounts_.push_back({{"path", sources_[i]},
                             {"records_read", counts.recordsRead[i]},
                             {"records_kept", counts.recordsKept[i]},
                             {"same_minute_dropped", i > 0 ? counts.Dropped(i) : 0}});
  }
}

void JsonReport::AddOutput(const std::string& path, const OperationCounts& counts) {
  outputs_.push_back({{"path", path},
                      {"records", counts.outputRecords},
                      {"bytes", counts.outputBytes},
                      {"first", JsonTime(counts.firstMilliseconds)},
                      {"last", JsonTime(counts.lastMilliseconds)}});
}

void JsonReport::Succeed() const { Print(dryRun_ ? "dry_run" : "success", nullptr); }

void JsonReport::Refuse(const ResultText& result, const std::string& detail, RefusalKind kind) const {
  Print("refused", {{"code", ReasonCode(kind)},
                    {"message", result},
                    {"detail", detail.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(detail)}});
}

void JsonReport::Fail(const std::exception& error, const std::string& message) const {
  // An output found in place is a refusal, wherever the run met it; so is a dry run's want of
  // room, as nothing was written.
  const bool refused = dynamic_cast<const OutputExists*>(&error) || (dryRun_ && dynamic_cast<const NoRoomError*>(&error));
  // Out of room in a real run stays "failed", since writing may have begun.
  Print(refused ? "refused" : "failed", {{"code", ReasonCode(error)}, {"message", message}, {"detail", nullptr}});
}

void JsonReport::Print(const std::string& result, nlohmann::ordered_json reason) const {
  nlohmann::ordered_json sources = sourceCounts_;
  // Without counts, as when a run is refused early, the sources are still named, by path alone.
  if (sources.empty()) {
    for (const std::string& path : sources_) sources.push_back({{"path", path}});
  }
  nlohmann::ordered_json document = {{"schema", kJsonSchema}, {"verb", verb_},      {"result", result},
                                     {"dry_run", dryRun_},      {"sources", sources}, {"outputs", outputs_}};
  // Details become top-level keys after "outputs"; one named like an earlier key would replace its
  // value. The reason is set last, so no detail can displace it.
  for (const auto& [key, value] : details_.items()) document[key] = value;
  document["reason"] = std::move(reason);
  PrintJson(out_, document);
}

// A second call with the same key replaces the first, where AddOutput appends.
void JsonReport::AddDetails(const std::string& key, nlohmann::ordered_json details) {
  details_[key] = std::move(details);
}

}  // namespace orvandel::cli
