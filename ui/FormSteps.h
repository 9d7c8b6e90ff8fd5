#pragma once
// The window's handler steps, once for every front end: what each click, choice and question
// does. A front end draws the controls and forwards their events here; the steps reach the
// window through FormView, the desktop through FormServices and the run through OperationRunner.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"
#include "FormServices.h"
#include "FormView.h"
#include "core/repair/RepairReport.h"
#include "core/words/Wording.h"
#include "OperationRunner.h"

namespace orvandel::ui {

inline constexpr std::string_view kWebAddress = "https://orvandel.example.org";
// What the window says after the user's Cancel stopped a run.
inline constexpr std::string_view kCancelledText = TextOf("Window", "The operation was cancelled. Nothing was changed.");

// The dialogs' designs: OpenDialog1 and OpenDialog2 (history files first), and SaveDialog1.
FileChoice OpenDialogDesign();
FileChoice SaveDialogDesign();

// A number outside [minimum, maximum] is pulled to the nearest bound; text that is no number
// counts as the minimum.
int CorrectedYear(std::string_view text, int minimum, int maximum);
int CurrentYear();
// A refusal before any work as the window shows it: the result text, word for word, then the
// file and the reason.
std::string RefusalText(const std::string& result, const Refusal& refusal);
// The file's name without its extension, in UTF-8 as every text the steps show.
std::string StemOf(const std::string& utf8);
// Only a web address goes to the browser, whatever the label was made to show.
bool IsWebAddress(std::string_view address);

class FormSteps {
 public:
  enum class Source { First, Second };

  FormSteps(FormView& view, FormServices& services, OperationRunner& runner,
            FileSystem* fileSystem = nullptr);

  void FormCreate();
  void BitBtn1Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Label7Click();
  void Button4Click();
  // Enables the commands whose sources exist; runs after each file choice only.
  void UpdateButtons();
  // The link under a source: its file is read on the run's thread, with progress and Cancel, and
  // its details shown.
  void SummaryClick(Source source);
  // A button of the details dialog: the file's calendar saved as PNG or SVG, its weather read on
  // the run's thread and shown, its readings exported as CSV, or a repaired copy written after a
  // preview of what it changes, where the user chooses.
  void DetailsButtonClick(DetailsAction action, const Details& details);
  // A button of the weather dialog, for the year it shows: its chart saved as PNG or SVG, or its
  // months as CSV.
  void WeatherButtonClick(WeatherAction action, const Weather& weather, int year);

  // A file given to a source row as if chosen in its dialog (a file dropped on the window).
  void TakeSource(Source source, const std::string& path);
  // Where a file dropped on the window goes: to the source row it was dropped on (`row`),
  // elsewhere to the first source still empty; nowhere when both are chosen.
  std::optional<Source> DropTarget(std::optional<Source> row) const;
  // Whether the window may close now. During a run the user is asked first; on Yes the run is
  // cancelled and the window closes once it has stopped.
  bool CloseRequested();
  // The program is asked to end: a run under way is cancelled first, and the program quits once
  // it has stopped.
  void TerminationRequested();
  bool IsRunning() const { return runner_.IsRunning(); }
  // The line under a chosen source (SourceSummaryLine), read now through the window's file system;
  // empty for no file.
  std::string SummaryLine(const std::string& path) const;

  const FileChoice& OpenDialog1() const { return openDialog1_; }
  const FileChoice& OpenDialog2() const { return openDialog2_; }
  const FileChoice& SaveDialog1() const { return saveDialog1_; }

 private:
  // What follows the end of a run when the user asked to leave during it.
  enum class Leaving { No, CloseWindow, QuitProgram };
  // The work for the run's thread, and what the progress dialog says it does.
  static std::string NoRecordsNote(const std::string& source, int year);
  struct PreparedRun {
    OperationRunner::Work work;
    std::string action;
    // What the success message says below its first line, asked once the run has succeeded.
    std::function<std::string()> account;
  };
  // Builds the run from what the controls show when the run starts.
  using Operation = std::function<PreparedRun(const std::string& output, std::string& result)>;

  void ShowWeatherOf(const std::string& source);
  // Saves `picture`, proposed as `stem` beside `source`, as PNG or SVG by the chosen name.
  void SavePicture(const plot::Picture& picture, const std::string& source, const std::string& stem);
  // Writes what `bytes` makes to a file the user chooses with `dialog`, as every output is: never
  // over `source`, beside its place first, then moved there whole; an existing file replaced
  // only on Yes. The outcome is told.
  using FileBytes = std::function<std::vector<std::byte>(const std::string& output)>;
  void SaveFile(FileChoice& dialog, const std::string& source, const FileBytes& bytes);
  void ExportReadingsOf(const std::string& source);
  void RepairFile(const std::string& source);
  // A repair's dry run on the run's thread; nothing when it was refused, failed or cancelled, which
  // the user has then been told.
  std::optional<RepairReport> PreviewRepair(const std::string& source);
  // Runs read-only work on the run's thread with progress and Cancel. False when it was cancelled
  // or failed: the user has been told, or the window closes or quits as asked meanwhile.
  bool RunReading(const OperationRunner::Work& work, const RunDescription& description);
  bool LeaveAfterRun();
  Message PlainMessage(std::string text);
  // The picture as the file `output` names it: PNG for a name ending in .png, SVG otherwise.
  // Throws std::runtime_error when this window cannot draw it so.
  std::vector<std::byte> PictureFileBytes(const plot::Picture& picture, const std::string& output);
  void ChooseSource(FileChoice& dialog, Control pathLabel);
  bool Execute(FileChoice& dialog);
  void RunCommand(const std::string& proposedName, const Operation& operation);
  // What refuses a chosen output before anything is asked about replacing it (an operation's own
  // source): the message that says why, or nothing.
  using OutputGuard = std::function<std::optional<Message>(const std::string& output)>;
  void RunCommand(FileChoice& dialog, const std::string& proposedName, const Operation& operation,
                  const OutputGuard& guard = {});
  std::optional<Message> RunOperation(const std::string& output, bool replaceExisting,
                                      const Operation& operation);

  FormView& view_;
  FormServices& services_;
  OperationRunner& runner_;
  FileSystem* fileSystem_;
  FileChoice openDialog1_;
  FileChoice openDialog2_;
  FileChoice saveDialog1_;
  Leaving leaving_ = Leaving::No;
};

}  // namespace orvandel::ui
