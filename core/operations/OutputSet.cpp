#include "core/operations/OutputSet.h"

#include "core/Errors.h"
#include "core/files/OutputPlaces.h"
#include "core/operations/FileIO.h"

namespace orvandel {

OutputSet::OutputSet(FileSystem& files, const OperationOptions& options, std::string source, std::string period)
    : files_(files), options_(options), source_(std::move(source)), period_(std::move(period)) {}

ReplacementFile& OutputSet::Add(const std::string& path, std::string name) {
  RefuseSharedFile(path);
  if (!options_.replaceExisting && files_.Exists(path)) throw OutputExists(path);
  Refusal refusal;
  std::unique_ptr<ReplacementFile> file = CreateOutput(files_, path, options_, &refusal);
  if (!file) throw NotCreated{std::move(refusal)};
  outputs_.push_back({path, std::move(name), std::move(file)});
  return *outputs_.back().file;
}

// A name that reaches the source, or another file of the set (through links), would have one
// file replaced twice and lose what the first held.
void OutputSet::RefuseSharedFile(const std::string& path) const {
  // Names where nothing is yet count too: two dangling links to one file would land there both.
  if (OneFile(files_, source_, path)) throw NotCreated{SourceAsOutputRefusal(path, source_)};
  for (const Output& other : outputs_) {
    if (OneFile(files_, other.path, path))
      throw NotCreated{{path, 0, "the same file as " + other.path + ", the file of " + other.name + "; each " + period_ +
                            " needs a file of its own",
                        RefusalKind::TwoNamesOneFile}};
  }
}

void OutputSet::SyncAll() {
  // Every file of the set is on the disk at once until they all take their places: a dry run asks
  // for room for all of them together (as on one disk), not for each alone.
  if (options_.dryRun) {
    std::int64_t total = 0;
    for (const Output& output : outputs_) total += output.file->UnwrittenBytes();
    for (Output& output : outputs_) output.file->AlsoNeedsRoomFor(total - output.file->UnwrittenBytes());
  }
  for (Output& output : outputs_) output.file->StartSync();
  for (Output& output : outputs_) output.file->Sync();
}

// What a file holds after a failed put-back: the user must know where each old file is.
std::string OutputSet::NotPutBack(const Output& output) {
  const std::string kept = output.file->KeptPath();
  return output.path + " holds the new data of " + output.name +
         (kept.empty() ? " (there was no file before)" : "; its old file is kept as " + kept);
}

void OutputSet::CommitAll() {
  std::vector<Output*> committed;
  try {
    for (Output& output : outputs_) {
      output.file->CommitRevertiblyUnsynced(options_.replaceExisting);
      committed.push_back(&output);
    }
  } catch (const std::exception& error) {
    std::string lost;
    for (auto made = committed.rbegin(); made != committed.rend(); ++made) {
      try {
        (*made)->file->Revert();
      } catch (const IoError& revertError) {
        // Keep going: every other file can still be put back.
        lost += std::string("\n") + revertError.what() + ": " + NotPutBack(**made);
      }
    }
    if (lost.empty()) throw;
    throw IoError(std::string(error.what()) + "\nNot every " + period_ + " file could be put back as it was:" + lost);
  }
  // Every new name is in place: made durable (one folder's sync does it for all its files), and
  // only then the old files let go.
  for (Output* output : committed) output->file->SyncName();
  for (Output* output : committed) output->file->Release();
}

}  // namespace orvandel
