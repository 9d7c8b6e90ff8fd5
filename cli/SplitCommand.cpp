/*
 * Defines the split verb and runs it. Run settles the folder and gives SplitHistoryYears a
 * function that names each year's file; the split hands back a list of year files with their
 * counts. That list then feeds either the JSON report or the text lines, never both. A non-empty
 * result text means the split failed, and ends the run before the list is used.
 */
#include <filesystem>

#include "Command.h"
#include "CountsText.h"
#include "Operation.h"
#include "core/files/OutputNames.h"
#include "core/operations/SplitHistoryYears.h"
#include "TextOutput.h"
#include "UsageError.h"

namespace orvandel::cli {

CLI::App* SplitCommand::Define(CLI::App& parent) {
  CLI::App* verb = parent.add_subcommand("split", "Copy every calendar year into a file of its own");
  verb->footer(
      "Copies every calendar year that holds records into a file of its own, in DIR or beside "
      "SOURCE, named like SOURCE without its extension, then the year and \".dat\" (history.dat "
      "gives history2024.dat). Each file holds exactly what extract gives for its year. SOURCE is read once. "
      "Years are cut in the computer's standard time (no daylight saving) unless --utc-offset names "
      "another offset.\n\n"
      "All files or none: the year files are moved into place only once every one is complete, and "
      "if a move fails, those already made are taken back (should that fail too, the error says "
      "which files hold new data and where each old one is kept). A year file that exists is "
      "refused, and nothing is written, unless --force is given. A year file that is SOURCE, or "
      "the same file as another year's (through links), is always refused.\n\n"
      "Each success line is followed by the record count, size, first and last record of that file, "
      "and the run ends with one line for all: the files written, their records and the folder. "
      "--dry-run lists the files it would write, with the same figures, but writes nothing.\n\n" +
      std::string(kWritingJsonHelp) + "\n\n" + kWritingExitStatusHelp);
  DefineWriteFlags(*verb, flags_);
  basis_.Define(*verb);
  verb->add_option("-o,--output-dir", directory_, "The folder for the year files (default: SOURCE's)")
      ->option_text("DIR");
  verb->add_option("SOURCE", source_, "The history file to read")->required();
  return verb;
}

namespace {

// "3 files written, 1,480 records, in archive" (or, on a dry run, "would be written").
std::string SummaryLine(const std::vector<YearFile>& written, const std::string& folder, bool dryRun) {
  // The total is added up from the files' own counts, so it agrees with the lines printed above
  // it.
  std::int64_t records = 0;
  for (const YearFile& file : written) records += file.counts.outputRecords;
  return GroupedNumber(static_cast<std::int64_t>(written.size())) + (written.size() == 1 ? " file" : " files") +
         (dryRun ? " would be written, " : " written, ") + GroupedNumber(records) +
         (records == 1 ? " record, in " : " records, in ") + folder;
}

}  // namespace

int SplitCommand::Run(std::ostream& out, std::ostream& err) {
  // Both operands are checked before the offset is applied or a path is built from them.
  RefuseStandardStream(source_, "SOURCE", "split");
  RefuseStandardStream(directory_, "DIR", "split");
  basis_.Apply();
  // A bare "history.dat" has no parent path, so the folder can still be empty here. It then stands
  // for the current folder: pathOfYear returns the name alone, and the summary line shows ".".
  const std::string directory =
      directory_.empty() ? std::filesystem::path(source_).parent_path().string() : directory_;
  const auto pathOfYear = [&](std::int64_t year) {
    const std::string name = YearFileName(source_, year);
    return directory.empty() ? name : (std::filesystem::path(directory) / name).string();
  };
  // The report exists in either mode, but the pointer is null without --json, and the code below
  // tests the pointer.
  JsonReport report(out, "split", {source_}, flags_.dryRun);
  JsonReport* json = flags_.json ? &report : nullptr;
  return RunGuarded(
      flags_,
      [&](OperationOptions& options, const std::function<void()>& clearProgress) {
        std::vector<YearFile> written;
        Refusal refusal;
        // Set before `split` is built from the options, so the split can fill in the refusal
        // whichever way it holds them.
        options.refusal = &refusal;
        SplitOptions split{options, pathOfYear, &written};
        ResultText result;
        SplitHistoryYears(source_, result, split);
        // Progress is cleared before anything is printed, on failure as well, so that messages do
        // not run into a half-drawn progress line.
        clearProgress();
        if (!result.empty()) {
          err << result << '\n';
          // The result text says what failed; the refusal, where there is one, adds the detail.
          // Both go to the error stream, and with --json into the report together with the kind.
          const std::string detail = refusal.refused() ? RefusalText(err, refusal) : std::string();
          if (!detail.empty()) err << detail << '\n';
          if (json) json->Refuse(result, detail, refusal.kind);
          return kExitFailure;
        }
        if (json) {
          // The source's counts, as the other verbs give them: every record read goes to its year.
          OperationCounts source;
          // Records read are taken from the first file that has them and not added up, since
          // SOURCE is read once for all years. Records kept are added: files that keep 400, 350
          // and 250 give 1,000 for the source.
          for (const YearFile& file : written) {
            if (source.recordsRead.empty() && !file.counts.recordsRead.empty())
              source.recordsRead = {file.counts.recordsRead.front()};
            if (!file.counts.recordsKept.empty()) {
              // One source, so the list gets a single entry, made at the first file that has a
              // count.
              if (source.recordsKept.empty()) source.recordsKept = {0};
              source.recordsKept.front() += file.counts.recordsKept.front();
            }
          }
          // Without year files both lists stay empty, and no source counts are added.
          if (!source.recordsRead.empty() && !source.recordsKept.empty()) json->AddSourceCounts(source);
          for (const YearFile& file : written) json->AddOutput(file.path, file.counts);
          json->Succeed();
          // Leaves before the text lines, which would otherwise mix with the JSON on the same
          // stream.
          return kExitSuccess;
        }
        if (flags_.dryRun) out << "Dry run: nothing was written. The files would be:\n";
        for (const YearFile& file : written) {
          // A dry run lists each file with its figures even under --quiet, as the list is what was
          // asked for; only the closing summary is dropped.
          if (flags_.dryRun) {
            out << "  " << Shown(out, file.path) << ": " << OutputSummary(file.counts) << '\n';
            continue;
          }
          out << messages::SuccessText(Shown(out, file.path)) << '\n';
          if (!flags_.quiet) out << "  " << OutputSummary(file.counts) << '\n';
        }
        // Said even under --quiet, since no success line would otherwise show how the run ended.
        // It still counts as success.
        if (written.empty()) {
          out << "No records: no file was written.\n";
        } else if (!flags_.quiet) {
          out << SummaryLine(written, Shown(out, directory.empty() ? "." : directory), flags_.dryRun) << '\n';
        }
        out.flush();
        return kExitSuccess;
      },
      err, json);
}

}  // namespace orvandel::cli
