#pragma once
// One verb of the command line, in a class of its own: it declares its options to the parser and
// runs once the words are parsed.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/export/ReadingsExport.h"
#include "PressureOffsetOption.h"
#include "SpanOption.h"
#include "TimeBasis.h"

namespace orvandel::cli {

class Command {
 public:
  virtual ~Command() = default;
  // Adds the verb, its options and its help text to the parser.
  virtual CLI::App* Define(CLI::App& parent) = 0;
  // Runs the verb on the parsed options and returns the exit status.
  virtual int Run(std::ostream& out, std::ostream& err) = 0;
};

// What the writing verbs share: guard existing outputs, quiet, dry run, JSON.
struct WriteFlags {
  bool force = false;
  bool quiet = false;
  bool dryRun = false;
  bool json = false;
};
// What the help of every writing verb says.
inline constexpr const char* kExistingOutputHelp =
    "An existing output is refused unless --force is given, and is then replaced only once the new "
    "file is complete.";
inline constexpr const char* kWritingExitStatusHelp =
    "Exit status: 0 success, 1 refused or failed, 2 usage error.";
inline constexpr const char* kWritingJsonHelp =
    "--json prints one JSON document on standard output in place of the success line and the counts "
    "(\"schema\": 2): the verb, the result (\"success\", \"dry_run\", \"refused\" or \"failed\"), "
    "each source's records read and kept, each output's records, bytes, first and last record "
    "(ISO 8601), and, when the run did not succeed, the reason as a code beside its text. Messages "
    "on standard error and the exit status are the same as without it.";

// -f/--force, -q/--quiet, --dry-run (where the verb offers one) and --json, as every writing verb
// takes them.
void DefineWriteFlags(CLI::App& verb, WriteFlags& flags, bool offerDryRun = true);

class ExtractCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  WriteFlags flags_;
  std::string year_;
  std::string output_;
  std::string source_;
  TimeBasisOption basis_;
};

class ConcatCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  WriteFlags flags_;
  std::string output_;
  std::string plot_;
  std::vector<std::string> sources_;
};

class SplitCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  WriteFlags flags_;
  std::string directory_;
  std::string source_;
  TimeBasisOption basis_;
};

class ExportCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  // The settings the options give, checked: a usage error is thrown here, before any file is read.
  ExportSettings Settings() const;

  WriteFlags flags_;
  std::string format_ = "csv";
  std::string units_ = "metric";
  SpanOption span_;
  PressureOffsetOption pressureOffset_;
  std::string weewxConfig_;
  std::string output_;
  std::string source_;
  TimeBasisOption basis_;
};

class RepairCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  WriteFlags flags_;
  std::string dropBefore_;
  std::string dropAfter_;
  std::vector<std::string> shifts_;
  bool dropNoData_ = false;
  bool dropStrays_ = false;
  std::string output_;
  std::string source_;
  TimeBasisOption basis_;
};

class SummaryCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  std::string by_ = "month";
  std::string format_ = "text";
  bool json_ = false;
  bool quiet_ = false;
  std::string units_ = "metric";
  SpanOption span_;
  PressureOffsetOption pressureOffset_;
  std::string plot_;
  bool force_ = false;
  std::string source_;
  TimeBasisOption basis_;
};

class InfoCommand final : public Command {
 public:
  CLI::App* Define(CLI::App& parent) override;
  int Run(std::ostream& out, std::ostream& err) override;

 private:
  bool json_ = false;
  std::string gaps_;
  std::string plot_;
  bool force_ = false;
  bool quiet_ = false;
  std::vector<std::string> files_;
  TimeBasisOption basis_;
};

}  // namespace orvandel::cli
