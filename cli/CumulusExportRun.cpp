/*
 * Exports one source into a folder of month files and reports the outcome as text or JSON.
 * RunCumulusExport runs the export inside RunGuarded; ExportCumulus fills the outcome, from which
 * TellWritten prints the lines or MonthCounts builds the JSON entry of each month. An empty result
 * text means success, anything else is the refusal's headline. Notes raised on the way are held
 * back and printed last.
 */
#include "CumulusExportRun.h"

#include <vector>

#include "JsonReport.h"
#include "Operation.h"
#include "RefusalReason.h"
#include "TextOutput.h"
#include "core/export/CumulusFileName.h"
#include "core/words/GroupedNumber.h"

namespace orvandel::cli {
namespace {

// "Mar24log.txt  March 2024  8,928 records".
std::string MonthLine(std::ostream& out, const CumulusMonth& month) {
  return "  " + Shown(out, month.path) + "  " + MonthText(month.year, month.month) + "  " +
         GroupedNumber(month.records) + (month.records == 1 ? " record" : " records");
}

// "14 month files written, 120,960 records, in FOLDER" (or, on a dry run, "would be written").
std::string SummaryLine(const CumulusOutcome& outcome, const std::string& folder, bool dryRun) {
  const auto files = static_cast<std::int64_t>(outcome.months.size());
  return GroupedNumber(files) + (files == 1 ? " month file" : " month files") +
         (dryRun ? " would be written, " : " written, ") + GroupedNumber(outcome.rows) +
         (outcome.rows == 1 ? " record, in " : " records, in ") + folder;
}

// Describes one month file in the shape of a whole operation. The records read are those of the
// entire source while the records kept are the month's own, so a source of 1,000 records with 400
// in March gives 1,000 read and 400 kept.
OperationCounts MonthCounts(const CumulusOutcome& outcome, const CumulusMonth& month) {
  OperationCounts counts;
  counts.format = outcome.format;
  counts.recordsRead = {outcome.recordsRead};
  counts.recordsKept = {month.records};
  counts.outputRecords = month.records;
  counts.outputBytes = month.bytes;
  counts.firstMilliseconds = month.firstMilliseconds;
  counts.lastMilliseconds = month.lastMilliseconds;
  return counts;
}

void TellWritten(const CumulusRequest& request, const CumulusSettings& settings, const CumulusOutcome& outcome,
                 std::ostream& out) {
  const bool dryRun = request.flags.dryRun;
  // Comes before the quiet check, so an export without records says so even with --quiet.
  if (outcome.months.empty()) {
    out << "No records: no file was written.\n";
    return;
  }
  out << (dryRun ? "Dry run: nothing was written. The files would be:\n" : "Written:\n");
  for (const CumulusMonth& month : outcome.months) out << MonthLine(out, month) << '\n';
  // Quiet still lists the files with their records, and leaves out the notes and the summary
  // below.
  if (request.flags.quiet) return;
  if (outcome.withoutDate > 0)
    out << "  Left out " << GroupedNumber(outcome.withoutDate) << " records whose time is no date\n";
  if (!settings.weewxConfigPath.empty()) out << "  weewx config " << Shown(out, settings.weewxConfigPath) << '\n';
  out << SummaryLine(outcome, Shown(out, request.folder), dryRun) << '\n';
}

}  // namespace

int RunCumulusExport(const CumulusRequest& request, const CumulusSettings& settings, std::ostream& out,
                     std::ostream& err) {
  JsonReport report(out, "export", {request.source}, request.flags.dryRun);
  // Null without --json, and from here on this pointer decides between the text and the JSON
  // answer.
  JsonReport* json = request.flags.json ? &report : nullptr;
  std::vector<std::string> notes;
  // A copy, because the caller's settings are const and the note callback has to be set.
  CumulusSettings run = settings;
  run.note = [&](const std::string& note) { notes.push_back(note); };
  const int status = RunGuarded(
      request.flags,
      [&](OperationOptions& options, const std::function<void()>& clearProgress) {
        CumulusOutcome outcome;
        Refusal refusal;
        // The options keep a pointer to this local, so it must outlive the export call; on failure
        // it tells the detail and the kind.
        options.refusal = &refusal;
        ResultText result;
        ExportCumulus(request.source, request.folder, run, outcome, result, options);
        // The progress line has to go before anything is printed, or the text would run into it.
        clearProgress();
        // Without a recorded refusal the reason is looked up from the source itself.
        if (!result.empty()) {
          err << result << '\n';
          const std::string detail =
              refusal.refused() ? RefusalText(err, refusal) : Shown(err, request.source) + ": " + SourceReason(request.source);
          err << detail << '\n';
          if (json) json->Refuse(result, detail, refusal.kind);
          return kExitFailure;
        }
        if (json) {
          for (const CumulusMonth& month : outcome.months) json->AddOutput(month.path, MonthCounts(outcome, month));
          json->Succeed();
        } else {
          TellWritten(request, run, outcome, out);
        }
        out.flush();
        return kExitSuccess;
      },
      err, json);
  // Printed once the run is over, whether it succeeded or failed, and to standard error, so the
  // JSON on the other stream stays whole.
  for (const std::string& note : notes) err << note << '\n';
  return status;
}

}  // namespace orvandel::cli
