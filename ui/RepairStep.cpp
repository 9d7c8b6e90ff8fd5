// The details view's repair: a dry run shown first, then a new file where the user chooses, written
// on the run's thread as the window's other commands are. The damaged file is only read.
#include <filesystem>
#include <memory>

#include "FormSteps.h"
#include "WindowLanguage.h"
#include "core/operations/FileIO.h"
#include "core/repair/RepairHistoryFile.h"
#include "core/repair/RepairSummary.h"

namespace orvandel::ui {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The files a preview sees: the real ones, except that any output place will do, as the user
// picks the output only after the preview (a source on read-only media is repaired elsewhere).
// Scratch files for a very disordered source go beside the proposed output, else to the
// system's temporary folder.
class PreviewFiles final : public FileSystem {
 public:
  explicit PreviewFiles(FileSystem& files) : files_(files) {}

  std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal) override {
    return files_.OpenSource(path, refusal);
  }
  std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal) override {
    return files_.CreateReplacement(path, refusal);
  }
  Refusal CheckReplacement(const std::string&, std::int64_t) override { return {}; }
  bool Exists(const std::string& path) override { return files_.Exists(path); }
  bool SameFile(const std::string& first, const std::string& second) override {
    return files_.SameFile(first, second);
  }
  std::string LandingPlace(const std::string& path) override { return files_.LandingPlace(path); }
  std::unique_ptr<ScratchFile> CreateScratch(const std::string& besidePath, Refusal* refusal) override {
    if (std::unique_ptr<ScratchFile> beside = files_.CreateScratch(besidePath, refusal)) return beside;
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) return nullptr;
    return files_.CreateScratch(Utf8(temporary / PathOf(besidePath).filename()), refusal);
  }

 private:
  FileSystem& files_;
};

std::string ProposedOutput(const std::string& source) {
  return Utf8(PathOf(source).parent_path() / PathOf(StemOf(source) + "-repaired.dat"));
}

}  // namespace

std::optional<RepairReport> FormSteps::PreviewRepair(const std::string& source) {
  NativeFileSystem nativeFiles;
  PreviewFiles files(fileSystem_ ? *fileSystem_ : nativeFiles);
  RepairReport report;
  ResultText result;
  Refusal refusal;
  const OperationRunner::Work work = [&](const OperationOptions& options) {
    OperationOptions preview = options;
    preview.fileSystem = &files;
    preview.dryRun = true;
    preview.refusal = &refusal;
    RepairOptions repair;
    repair.report = &report;
    RepairHistoryFile(source, ProposedOutput(source), repair, result, preview);
  };
  if (!RunReading(work, {Translated("Window", "Checking what to repair..."), source})) return std::nullopt;
  if (!result.empty()) {
    services_.ShowMessage(PlainMessage(RefusalText(result, refusal)));
    return std::nullopt;
  }
  return report;
}

// The default repairs, as the command line's repair makes them without options.
void FormSteps::RepairFile(const std::string& source) {
  const std::optional<RepairReport> preview = PreviewRepair(source);
  if (!preview) return;
  const std::string summary = RepairSummaryText(*preview, RepairOptions{});
  if (!preview->Changed()) {
    services_.ShowMessage(PlainMessage(summary));
    return;
  }
  const std::string name = Utf8(PathOf(source).filename());
  const Message confirmation{Message::Icon::Question, services_.ConfirmationTitle(),
                             Fill(Translated("Window", "A repair of %1 writes a new file:\n\n%2\n\n%1 itself stays as "
                                                       "it is. Choose where the repaired file goes?"),
                                  {name, summary}),
                             Message::Buttons::OkCancel, Answer::Ok};
  if (services_.ShowMessage(confirmation) != Answer::Ok) return;

  FileChoice dialog{FileChoice::Mode::Save,
                    {{Translated("Window", "History File"), "*.dat"}, {Translated("Window", "All Files"), "*"}},
                    "dat",
                    {},
                    Utf8(PathOf(source).parent_path())};
  const OutputGuard apartFromSource = [this, source](const std::string& output) -> std::optional<Message> {
    NativeFileSystem nativeFiles;
    if (!(fileSystem_ ? *fileSystem_ : nativeFiles).SameFile(source, output)) return std::nullopt;
    return PlainMessage(
        RefusalText(std::string(messages::kRepairOverSource), SourceAsOutputRefusal(output, source)));
  };
  RunCommand(
      dialog, StemOf(source) + "-repaired.dat",
      [source](const std::string& output, std::string& result) -> PreparedRun {
        // Filled in on the run's thread, read once the run has ended.
        const auto report = std::make_shared<RepairReport>();
        return {[source, output, &result, report](const OperationOptions& options) {
                  RepairOptions repair;
                  repair.report = report.get();
                  RepairHistoryFile(source, output, repair, result, options);
                },
                Translated("Window", "Repairing..."), [report] { return RepairSummaryText(*report, RepairOptions{}); }};
      },
      apartFromSource);
}

}  // namespace orvandel::ui
