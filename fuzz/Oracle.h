#pragma once
// What the fuzz targets check after every run: the outcome against the record-by-record
// reference, the folder against the one before, and the output's own promises.

#include <functional>
#include <string>

#include "core/operations/Messages.h"
#include "core/files/OperationOptions.h"
#include "Workspace.h"
#include "support/Reference.h"

namespace orvandel::fuzz {

using testing::Expected;

// How a run ended. OutputExists: without leave to replace, the run found a file at the output.
// Cancelled: the run stopped when its cancellation check said so.
enum class Outcome { Refused, TimeError, Written, OutputExists, Cancelled };

// How a run ends that the reference says ends so.
Outcome OutcomeOf(Expected::Outcome outcome);

// The cancellation check of a run: says stop at its Nth call (never when N is 0), and tells
// whether it did.
class StopAtPoll {
 public:
  explicit StopAtPoll(int poll) : poll_(poll) {}
  bool operator()() {
    stopped_ = stopped_ || ++polls_ == poll_;
    return stopped_;
  }
  bool stopped() const { return stopped_; }

 private:
  int poll_;
  int polls_ = 0;
  bool stopped_ = false;
};

// The options of a run for an input: its file system, its leave to replace, its cancellation.
OperationOptions OptionsFor(const FuzzInput& input, Workspace& workspace, StopAtPoll& stop);

struct Actual {
  Outcome outcome;
  ResultText result;
};

// Runs an operation and tells how it ended. Any other failure is itself a finding: these inputs
// meet no faulty disk.
Actual RunOperation(const std::function<void(ResultText&)>& operation);

// The same outcome as the reference, unless the run was told to stop (then Cancelled) or found
// a file it had no leave to replace (then OutputExists). Any outcome but Written: the folder is
// exactly as it was. Written: only the output's path changed, and it holds the reference's bytes.
void CheckOutcome(const Expected& expected, const FuzzInput& input, bool stopped, const Actual& actual,
                  const Snapshot& before, const Snapshot& after, const std::string& outputName);

// A written output consists of whole records copied from the sources, L x count bytes, plus for
// Records36 a trailer whose first 16 bytes are source 1's and whose count, first and last stamp
// agree with the records: for an extraction (source2 null) the fold of the records written; for
// a concatenation the largest stamp read, and the smallest where no stamp is 0.
void CheckOutputShape(const Bytes& output, const Bytes& source1, const Bytes* source2);

}  // namespace orvandel::fuzz
