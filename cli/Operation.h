#pragma once
// What the writing verbs do around their file operation: guard an existing output, show progress,
// stop cleanly when interrupted, and turn the outcome into messages and an exit status.

#include <functional>
#include <ostream>
#include <string>

#include "Command.h"
#include "core/operations/FileIO.h"
#include "JsonReport.h"

namespace orvandel::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// One output file and the flags that govern writing it.
struct OutputRequest {
  std::string output;
  WriteFlags flags;
  // With --json: told the outcome, in place of the success line and the counts.
  JsonReport* report = nullptr;
  // A further file the run writes once its output is in place (concat's picture), still inside
  // the signal guard and before the outcome is told. It throws when it cannot be written: the run
  // then failed, though its output is in place, and says so.
  std::function<void(const OperationOptions& options)> alsoWrite = nullptr;
};

using Operation =
    std::function<void(const std::string& output, ResultText& result, const OperationOptions& options)>;
// The second line of a refusal the operation gave no Refusal for.
using RefusalExplainer = std::function<std::string(const ResultText& result)>;
// Prints what the run kept and wrote.
using CountsPrinter = std::function<void(std::ostream& out, const OperationCounts& counts)>;

int RunOperation(const OutputRequest& request, const Operation& operation, std::ostream& out,
                 std::ostream& err, const RefusalExplainer& explain = {},
                 const CountsPrinter& printCounts = {});

// The part every writing verb shares: the options for progress, interruption, replacing and dry
// runs; failures part-way reported on `err`. `body` returns the exit status of a run that ended.
// `body` runs the operation, calls `clearProgress` before it prints, and returns the exit status.
using GuardedBody = std::function<int(OperationOptions& options, const std::function<void()>& clearProgress)>;
// `report`, with --json, is told of a failure part-way.
int RunGuarded(const WriteFlags& flags, const GuardedBody& body, std::ostream& err,
               JsonReport* report = nullptr);

std::string FileExistsText(std::ostream& stream, const std::string& path);
// The second line of a refusal: "PATH: reason", as the operation found it.
std::string RefusalText(std::ostream& stream, const Refusal& refusal);

}  // namespace orvandel::cli
