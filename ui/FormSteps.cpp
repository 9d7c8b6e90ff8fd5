/*
 * Turns clicks, chosen paths and close requests into runs over history files, with no toolkit of
 * its own: the view shows state, the services ask the user and the runner does the long work. The
 * captions of Label2 and Label4 hold the source paths, so a path must be shown before buttons are
 * enabled or a command runs from it. A command goes from a proposed name through the save dialog
 * and the overwrite question to a run and its message. Details and weather are read first and then
 * shown in a dialog whose buttons come back here. A wish to leave during a run waits in leaving_
 * until the run ends.
 */
#include "FormSteps.h"

#include "core/files/OutputPlaces.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

#include "core/files/OutputNames.h"
#include "core/files/OutputPlaces.h"
#include "core/operations/FileIO.h"
#include "core/report/HistoryReport.h"
#include "core/export/ReadingsExport.h"
#include "core/summary/WeatherSummary.h"
#include "SourceSummaryLine.h"
#include "SvgWriter.h"
#include "WindowLanguage.h"

namespace orvandel::ui {
namespace {

constexpr std::string_view kDefaultExtension = "dat";

// The detour through char8_t marks the bytes as UTF-8. A path made from a plain char string would
// be read in the platform's narrow encoding, which on Windows need not be UTF-8, and names with
// umlauts could go astray.
std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string ParentOf(const std::string& utf8) {
  const std::u8string parent = PathOf(utf8).parent_path().u8string();
  return std::string(parent.begin(), parent.end());
}

// Whether the path's extension is `extension` (with its dot), in any case.
bool HasExtension(const std::string& utf8, std::string_view extension) {
  const std::u8string found = PathOf(utf8).extension().u8string();
  // With both ends given, std::equal compares the lengths too, so ".pn" does not pass for ".png".
  // A file named just ".png" has no extension by the rules of std::filesystem and does not match
  // either.
  return std::equal(found.begin(), found.end(), extension.begin(), extension.end(), [](char8_t a, char b) {
    // tolower is undefined for negative values other than EOF, which a plain char above 0x7F can
    // be; hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The error_code overload makes a failed lookup count as "no file" instead of throwing into a
// button update. Folders count as no file, while a link to a regular file counts as one.
bool FileExistsAt(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(PathOf(path), error);
}

// No is the default, so a hasty Enter keeps the existing file. Both callers go on only with Yes;
// No and Cancel end the save alike.
Message OverwriteQuestion() {
  return {Message::Icon::None, "Warning", "File exists. Overwrite?", Message::Buttons::YesNoCancel,
          Answer::No};
}

// A file saved from the details would take the place of the file they are about.
std::string OverSourceText(const std::string& output, const std::string& source) {
  return Fill(Translated("Window", "%1 cannot be written: it is the source %2, which it would replace."), {output, source});
}

Message CloseDuringRunQuestion() {
  return {Message::Icon::Question, Translated("Window", "Warning"),
          Translated("Window", "A file is being written. Cancel it and close the window?"),
          Message::Buttons::YesNo, Answer::No};
}

}  // namespace

FileChoice OpenDialogDesign() {
  return {FileChoice::Mode::OpenExisting,
          {{"History File", "*.dat"}, {"All Files", "*"}},
          std::string(kDefaultExtension),
          {},
          {}};
}

FileChoice SaveDialogDesign() { return {FileChoice::Mode::Save, {}, std::string(kDefaultExtension), {}, {}}; }

// Makes a year within the range from whatever was typed. For 2000 to 2024, " 2010 " gives 2010,
// "1999" gives 2000 and "2050" gives 2024. Empty text, a sign or a letter gives the minimum, so
// "-5" becomes 2000. `minimum` must not exceed `maximum`, which std::clamp requires.
int CorrectedYear(std::string_view text, int minimum, int maximum) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return minimum;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The text is digits alone by now, so out of range can only mean too large, which is why the
  // maximum is the nearest year.
  if (error == std::errc::result_out_of_range) return maximum;  // a run of digits too long for any year
  return static_cast<int>(std::clamp<long long>(value, minimum, maximum));
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // Windows takes the result first and the time second, the reverse of localtime_r below. Both
  // fill a local structure instead of the one std::localtime shares.
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return local.tm_year + 1900;
}

// A refusal adds a second line with the path and the reason, as in "result", then "path: reason";
// without one the result stands alone.
std::string RefusalText(const std::string& result, const Refusal& refusal) {
  return refusal.refused() ? result + "\n" + refusal.path + ": " + refusal.reason : result;
}

// Drops the last extension and the folders: "data/station.old.dat" gives "station.old".
std::string StemOf(const std::string& utf8) {
  const std::u8string stem = PathOf(utf8).stem().u8string();
  return std::string(stem.begin(), stem.end());
}

// Accepts http and https addresses with a host, in lower-case scheme spelling. Without such a
// scheme `rest` stays empty, and so does the host, which fails the final test. Spaces, control
// characters and DEL are refused anywhere in the address.
bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  for (const std::string_view scheme : {"https://", "http://"}) {
    if (address.starts_with(scheme)) rest = address.substr(scheme.size());
  }
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  const bool plain = std::none_of(address.begin(), address.end(),
                                  [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
  return plain && !host.empty() && host.find('@') == std::string_view::npos;
}

// Both sources have a dialog of their own, so that they remember separate files and folders; the
// two commands share saveDialog1_. A null `fileSystem` means the native one.
FormSteps::FormSteps(FormView& view, FormServices& services, OperationRunner& runner, FileSystem* fileSystem)
    : view_(view),
      services_(services),
      runner_(runner),
      fileSystem_(fileSystem),
      openDialog1_(OpenDialogDesign()),
      openDialog2_(OpenDialogDesign()),
      saveDialog1_(SaveDialogDesign()) {}

void FormSteps::FormCreate() {
  view_.ShowPath(Control::Label2, {});
  view_.ShowPath(Control::Label4, {});
  view_.SetEnabled(Control::Button3, false);
  view_.SetEnabled(Control::Button4, false);
  const int year = CurrentYear();
  // The range goes first: the designed field ends at 2001, and a current year set before the range
  // is widened could be held to that.
  view_.SetYearRange(2000, year);
  view_.SetYear(year);
}

void FormSteps::BitBtn1Click() { view_.QuitProgram(); }

void FormSteps::Button1Click() { ChooseSource(openDialog1_, Control::Label2); }

void FormSteps::Button2Click() { ChooseSource(openDialog2_, Control::Label4); }

void FormSteps::Button3Click() {
  // The proposed name is built from the first source, so source "station.dat" and the suffix meet
  // in one bare name, which opens in the folder where saveDialog1_ was last confirmed.
  RunCommand(BaseName(view_.Caption(Control::Label2)) + "Gesamt.dat",
             [this](const std::string& output, std::string& result) -> PreparedRun {
               // The captions are copied here, before the run starts, so the work off the GUI
               // thread does not touch the view. `result` is a reference into RunOperation's
               // frame, which outlasts the run.
               return {[source1 = view_.Caption(Control::Label2), source2 = view_.Caption(Control::Label4),
                        output, &result](const OperationOptions& options) {
                         ConcatenateHistoryFiles(source1, source2, output, result, options);
                       },
                       Translated("Window", "Concatenating..."), {}};
             });
}

void FormSteps::Label7Click() {
  const std::string address = view_.Caption(Control::Label7);
  const Message confirmation{Message::Icon::Question, services_.ConfirmationTitle(),
                             "Wollen Sie die Webseite " + address + " in ihrem Browser aufrufen?",
                             Message::Buttons::YesNoCancel, Answer::None};
  if (services_.ShowMessage(confirmation) != Answer::Yes || !IsWebAddress(address)) return;
  if (!services_.OpenUrl(address)) {
    services_.ShowMessage({Message::Icon::Warning, services_.ApplicationTitle(),
                           Fill(Translated("Window", "No web browser could be opened for %1."), {address}), Message::Buttons::Ok,
                           Answer::Ok});
  }
}

void FormSteps::Button4Click() {
  RunCommand(BaseName(view_.Caption(Control::Label2)) + std::to_string(view_.Year()) + ".dat",
             [this](const std::string& output, std::string& result) -> PreparedRun {
               // Read again: the year in force when the operation starts.
               const int year = view_.Year();
               const std::string source = view_.Caption(Control::Label2);
               // The work fills the counts and the account reads them after the run. Both lambdas
               // outlive this one's frame, so they share ownership of the counts.
               const auto counts = std::make_shared<OperationCounts>();
               return {[source, output, year, &result, counts](const OperationOptions& options) {
                         // The options arrive const and are copied to add the counts; the caller's
                         // cancellation, progress and refusal settings are carried along.
                         OperationOptions counted = options;
                         counted.counts = counts.get();
                         // An empty account adds nothing to the success message, so the note
                         // appears only when no record was written.
                         ExtractHistoryYear(source, output, year, result, counted);
                       },
                       Fill(Translated("Window", "Extracting %1..."), {std::to_string(year)}),
                       [source, year, counts] { return counts->outputRecords == 0 ? NoRecordsNote(source, year) : ""; }};
             });
}

// A year without records makes a file of its trailer alone, which no one can read back as a
// history file, this window included: said below the success, as the command line says it.
std::string FormSteps::NoRecordsNote(const std::string& source, int year) {
  return Fill(Translated("Window", "Note: %1 holds no record of %2, so this file holds no records; no history file "
                                   "smaller than %3 bytes can be read back."),
              {source, std::to_string(year), std::to_string(kSmallestHistoryFile)});
}

// Extracting a year needs the first source alone, joining needs both. The test reads the captions
// and the disk at the moment of the call, so a file that goes away later leaves its button as it
// was until the next call.
void FormSteps::UpdateButtons() {
  const bool source1 = FileExistsAt(view_.Caption(Control::Label2));
  view_.SetEnabled(Control::Button4, source1);
  view_.SetEnabled(Control::Button3, source1 && FileExistsAt(view_.Caption(Control::Label4)));
}

// The dialog's memory is set here as well as in Execute, so a path that did not come from the
// dialog is remembered too. ShowPath must come before UpdateButtons, which reads the path back
// from the caption.
void FormSteps::TakeSource(Source source, const std::string& path) {
  FileChoice& dialog = source == Source::First ? openDialog1_ : openDialog2_;
  dialog.fileName = path;
  dialog.directory = ParentOf(path);
  view_.ShowPath(source == Source::First ? Control::Label2 : Control::Label4, path);
  UpdateButtons();
}

void FormSteps::SummaryClick(Source source) {
  const std::string path = view_.Caption(source == Source::First ? Control::Label2 : Control::Label4);
  if (path.empty() || IsRunning()) return;
  HistoryReport report;
  ReportOptions reading;
  reading.fileSystem = fileSystem_;
  reading.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
  // `report` and `reading` are captured by reference, which holds because RunReading returns only
  // when the run is over.
  const OperationRunner::Work work = [&report, &reading, path](const OperationOptions& options) {
    ReportOptions each = reading;
    // The report has no cancellation check of its own: its progress, once a block, is one.
    each.progress = [&options](std::int64_t done, std::int64_t total) {
      if (options.progress) options.progress(done, total);
      // The exception unwinds the reading before `report` is assigned and ends up in RunReading,
      // which tells the user of the cancellation.
      if (options.cancelled && options.cancelled()) throw Cancelled();
    };
    report = ReadHistoryReport(path, each);
  };
  if (!RunReading(work, {Translated("Window", "Reading..."), path})) return;
  const Details details = MakeDetails(path, report);
  // The handler refers to the local `details`, so ShowDetails must not return before its dialog is
  // closed.
  services_.ShowDetails(details, [this, &details](DetailsAction action) { DetailsButtonClick(action, details); });
}

// A row that was hit wins even if it already holds a path. Otherwise the first empty row is taken,
// and with both filled there is no target.
std::optional<FormSteps::Source> FormSteps::DropTarget(std::optional<Source> row) const {
  if (row) return row;
  if (view_.Caption(Control::Label2).empty()) return Source::First;
  if (view_.Caption(Control::Label4).empty()) return Source::Second;
  return std::nullopt;
}

// Returns whether the window may close at once. During a run the answer is false even after Yes:
// the run is cancelled, and the window is closed by the code that waited for it.
bool FormSteps::CloseRequested() {
  if (!IsRunning()) return true;
  if (leaving_ != Leaving::No) return false;  // already on the way out
  // leaving_ is tested again because a termination request can arrive while the question is open.
  // Its QuitProgram must not be overwritten by CloseWindow.
  if (services_.ShowMessage(CloseDuringRunQuestion()) != Answer::Yes || leaving_ != Leaving::No) return false;
  leaving_ = Leaving::CloseWindow;
  runner_.Cancel();
  return false;
}

void FormSteps::TerminationRequested() {
  if (!IsRunning()) {
    view_.QuitProgram();
    return;
  }
  // Asks nothing and replaces a pending CloseWindow, since quitting goes further.
  leaving_ = Leaving::QuitProgram;
  runner_.Cancel();
}

// Runs a reading that writes no file. True means that the work finished and nobody asked to leave;
// callers may use what it read only then.
bool FormSteps::RunReading(const OperationRunner::Work& work, const RunDescription& description) {
  std::optional<Message> problem;
  try {
    runner_.Run(work, {}, description);
  } catch (const Cancelled&) {
    problem = PlainMessage(Translated("Window", kCancelledText));
  } catch (const std::exception& error) {
    problem = Message{Message::Icon::Error, services_.ApplicationTitle(), error.what(), Message::Buttons::Ok,
                      Answer::Ok};
  }
  // Leaving comes before the message, so a problem met on the way out is not shown. That is why
  // the handlers above only store it.
  if (LeaveAfterRun()) return false;
  if (problem) services_.ShowMessage(*problem);
  return !problem;
}

// Closes the window or quits the program when the user asked for it during the run that has
// just ended; whether it did.
bool FormSteps::LeaveAfterRun() {
  // The wish is cleared before it is carried out, so it cannot affect a later run. It counts even
  // if the run finished before the cancellation reached it.
  switch (std::exchange(leaving_, Leaving::No)) {
    case Leaving::QuitProgram:
      view_.QuitProgram();
      return true;
    case Leaving::CloseWindow:
      view_.CloseWindow();
      return true;
    case Leaving::No:
      break;
  }
  return false;
}

Message FormSteps::PlainMessage(std::string text) {
  return {Message::Icon::None, services_.ApplicationTitle(), std::move(text), Message::Buttons::Ok,
          Answer::Ok};
}

void FormSteps::ChooseSource(FileChoice& dialog, Control pathLabel) {
  if (!Execute(dialog)) return;
  TakeSource(pathLabel == Control::Label2 ? Source::First : Source::Second, dialog.fileName);
}

// On confirmation the chosen path becomes the dialog's file name and its folder the dialog's
// own; on cancel nothing changes.
bool FormSteps::Execute(FileChoice& dialog) {
  const std::optional<std::string> chosen = services_.ChooseFile(dialog);
  if (!chosen) return false;
  dialog.fileName = *chosen;
  dialog.directory = ParentOf(*chosen);
  return true;
}

// The steps both commands share: propose a bare name, let the user choose, guard an existing
// file, run the operation and report its outcome. A failure part-way is reported here, so that
// it never reaches the message loop and the window stays usable.
void FormSteps::RunCommand(const std::string& proposedName, const Operation& operation) {
  RunCommand(saveDialog1_, proposedName, operation);
}

void FormSteps::RunCommand(FileChoice& dialog, const std::string& proposedName, const Operation& operation,
                           const OutputGuard& guard) {
  // Only the name is replaced; the folder remembered in the dialog stays.
  dialog.fileName = proposedName;
  if (!Execute(dialog)) return;
  const std::string output = dialog.fileName;
  if (guard) {
    if (const std::optional<Message> refusal = guard(output)) {
      services_.ShowMessage(*refusal);
      return;
    }
  }
  // Leave to replace covers only the file the user agreed to replace: a file that turns up at a
  // free path while the run works is kept.
  NativeFileSystem nativeFiles;
  const bool replaceExisting = (fileSystem_ ? *fileSystem_ : nativeFiles).Exists(output);
  if (replaceExisting && services_.ShowMessage(OverwriteQuestion()) != Answer::Yes) return;
  const std::optional<Message> report = RunOperation(output, replaceExisting, operation);
  // Read after RunOperation, which needs leaving_ itself to tell a cancellation on the way out
  // from an ordinary one. Quitting drops the report. Closing the window still shows one first, for
  // instance the success of a run that finished before the cancellation took hold.
  const Leaving leaving = std::exchange(leaving_, Leaving::No);
  if (leaving == Leaving::QuitProgram) {
    view_.QuitProgram();
    return;
  }
  if (report) services_.ShowMessage(*report);
  if (leaving == Leaving::CloseWindow) view_.CloseWindow();
}

// Runs the operation off the GUI thread and returns what to tell the user: nothing when the user
// cancelled on the way out.
std::optional<Message> FormSteps::RunOperation(const std::string& output, bool replaceExisting,
                                               const Operation& operation) {
  OperationOptions options;
  options.fileSystem = fileSystem_;
  options.replaceExisting = replaceExisting;
  Refusal refusal;
  options.refusal = &refusal;
  std::string result;
  PreparedRun run;
  try {
    // Preparing stands inside the try as well, so a failure there is reported like one in the run.
    run = operation(output, result);
    runner_.Run(run.work, options, {run.action, output});
  } catch (const Cancelled&) {
    if (leaving_ != Leaving::No) return std::nullopt;
    return PlainMessage(Translated("Window", kCancelledText));
  } catch (const std::exception& error) {
    return Message{Message::Icon::Error, services_.ApplicationTitle(), error.what(), Message::Buttons::Ok,
                   Answer::Ok};
  }
  // The core reports a refusal as text in `result` instead of throwing; an empty `result` means
  // success. The account is therefore asked for only after a success.
  if (!result.empty()) return PlainMessage(RefusalText(result, refusal));
  const std::string account = run.account ? run.account() : std::string();
  return PlainMessage(messages::SuccessText(output) + (account.empty() ? "" : "\n\n" + account));
}

void FormSteps::DetailsButtonClick(DetailsAction action, const Details& details) {
  switch (action) {
    case DetailsAction::SavePicture:
      // The picture a file gets is the English one (filePicture), where the dialog's has a language.
      if (details.picture)
        SavePicture(details.filePicture ? *details.filePicture : *details.picture, details.path, StemOf(details.path));
      return;
    case DetailsAction::Weather:
      ShowWeatherOf(details.path);
      return;
    case DetailsAction::ExportReadings:
      ExportReadingsOf(details.path);
      return;
    case DetailsAction::Repair:
      RepairFile(details.path);
      return;
  }
}

// CSV in metric units, times in the computer's standard time as the records hold them; a run
// like the window's own commands, with progress, Cancel and the core's refusal on a second line.
void FormSteps::ExportReadingsOf(const std::string& source) {
  // A dialog of its own, starting in the source's folder, leaves the name and folder saveDialog1_
  // remembers for the window's commands untouched.
  FileChoice dialog{FileChoice::Mode::Save,
                    {{Translated("Window", "CSV File"), "*.csv"}, {Translated("Window", "All Files"), "*"}},
                    "csv",
                    {},
                    ParentOf(source)};
  RunCommand(dialog, StemOf(source) + ".csv",
             [source](const std::string& output, std::string& result) -> PreparedRun {
               return {[source, output, &result](const OperationOptions& options) {
                         ExportOutcome outcome;
                         ExportReadings(source, output, ExportSettings{}, outcome, result, options);
                       },
                       Translated("Window", "Exporting..."), {}};
             });
}

std::string FormSteps::SummaryLine(const std::string& path) const {
  if (path.empty()) return {};
  NativeFileSystem nativeFiles;
  return SourceSummaryLine(path, fileSystem_ ? *fileSystem_ : nativeFiles);
}

// PNG where the window draws it and the chosen name ends in .png, SVG otherwise.
void FormSteps::SavePicture(const plot::Picture& picture, const std::string& source, const std::string& stem) {
  // The default extension and the first filter go together: stem "station" is proposed as
  // "station.png" where PNG can be drawn, otherwise as "station.svg" with SVG as the sole filter.
  // The format itself follows the confirmed name, not the filter.
  const bool png = services_.CanMakePng();
  const std::string extension = png ? "png" : "svg";
  FileChoice dialog{FileChoice::Mode::Save, {}, extension, stem + "." + extension, ParentOf(source)};
  if (png) dialog.filters.push_back({Translated("Window", "PNG Picture"), "*.png"});
  dialog.filters.push_back({Translated("Window", "SVG Picture"), "*.svg"});
  SaveFile(dialog, source, [this, &picture](const std::string& output) { return PictureFileBytes(picture, output); });
}

// Works on the calling thread without the runner, which suits MakePng, as that is asked on the GUI
// thread. Failures in the try block turn the prepared success message into an error; declining to
// overwrite ends without a message.
void FormSteps::SaveFile(FileChoice& dialog, const std::string& source, const FileBytes& bytes) {
  if (!Execute(dialog)) return;
  const std::string& output = dialog.fileName;
  NativeFileSystem nativeFiles;
  FileSystem& files = fileSystem_ ? *fileSystem_ : nativeFiles;
  Message report = PlainMessage(messages::SuccessText(output));
  try {
    // Never over the file it is of, through links and other spellings too, as the command line
    // refuses it: refused before any question.
    if (FileAmong(files, output, std::span(&source, 1))) throw std::runtime_error(OverSourceText(output, source));
    // The bytes are made before the overwrite question and before the replacement file, so a
    // picture that cannot be drawn costs the user no question and leaves the output untouched.
    const std::vector<std::byte> written = bytes(output);
    const bool replaceExisting = files.Exists(output);
    if (replaceExisting && services_.ShowMessage(OverwriteQuestion()) != Answer::Yes) return;
    Refusal refusal;
    const std::unique_ptr<ReplacementFile> file = files.CreateReplacement(output, &refusal);
    if (!file) throw std::runtime_error(refusal.path + ": " + refusal.reason);
    // The content is written and synced before Commit puts it in place; committing earlier could
    // expose an incomplete file under the chosen name.
    file->WriteAll(written);
    file->Sync();
    file->Commit(replaceExisting);
  } catch (const std::exception& error) {
    report.icon = Message::Icon::Error;
    report.text = error.what();
  }
  services_.ShowMessage(report);
}

// One pass for every year: switching years in the dialog then reads nothing, and the file's days
// take a few hundred bytes each, whatever its size.
void FormSteps::ShowWeatherOf(const std::string& source) {
  if (IsRunning()) return;
  Weather weather;
  const OperationRunner::Work work = [&weather, source, this](const OperationOptions& options) {
    OperationOptions reading = options;
    reading.fileSystem = fileSystem_;
    SummaryOutcome outcome;
    ResultText result;
    SummariseWeather(source, WeatherReading(), outcome, result, reading);
    // Turned into an exception, a refusal reaches RunReading as a failure. Otherwise an empty
    // Weather would be shown as if the reading had worked.
    if (!result.empty()) throw std::runtime_error(result);
    weather = MakeWeather(source, outcome);
  };
  if (!RunReading(work, {WeatherReadingText(), source})) return;
  services_.ShowWeather(weather, [this, &weather](WeatherAction action, int year) {
    WeatherButtonClick(action, weather, year);
  });
}

void FormSteps::WeatherButtonClick(WeatherAction action, const Weather& weather, int year) {
  // The year comes from the dialog and picks the matching entry; a year without one does nothing.
  const auto shown = std::find_if(weather.years.begin(), weather.years.end(),
                                  [year](const WeatherYear& each) { return each.year == year; });
  if (shown == weather.years.end()) return;
  // "station.dat" and 2021 give "station-2021", to which the extension is added.
  const std::string stem = StemOf(weather.path) + "-" + std::to_string(year);
  switch (action) {
    case WeatherAction::SavePicture:
      SavePicture(shown->chart, weather.path, stem);
      return;
    case WeatherAction::ExportSummary: {
      FileChoice dialog{FileChoice::Mode::Save,
                        {{Translated("Window", "CSV File"), "*.csv"}, {Translated("Window", "All Files"), "*"}},
                        "csv",
                        stem + ".csv",
                        ParentOf(weather.path)};
      // `csv` refers into `weather`, which outlives the call because SaveFile uses the function
      // before it returns. The output name is ignored: the content is CSV under any extension.
      SaveFile(dialog, weather.path, [&csv = shown->csv](const std::string&) {
        const auto bytes = std::as_bytes(std::span(csv.data(), csv.size()));
        return std::vector<std::byte>(bytes.begin(), bytes.end());
      });
      return;
    }
  }
}

std::vector<std::byte> FormSteps::PictureFileBytes(const plot::Picture& picture, const std::string& output) {
  // Whatever does not end in .png becomes SVG, so "chart.bmp" holds SVG text, while "chart.PNG"
  // goes on to the PNG part.
  if (!HasExtension(output, ".png")) {
    const std::string text = plot::SvgDocument(picture);
    const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    return {bytes.begin(), bytes.end()};
  }
  // A .png name can be typed even where the dialog offers SVG alone. The exception becomes
  // SaveFile's error message, and no file is written.
  if (!services_.CanMakePng())
    throw std::runtime_error(Translated("Window", "This window saves pictures as SVG only; choose a name ending in .svg."));
  std::optional<std::vector<std::byte>> png = services_.MakePng(picture);
  if (!png) throw std::runtime_error(Fill(Translated("Window", "The picture could not be drawn as PNG for %1."), {output}));
  // The vector sits inside the optional, so a plain return would copy it; the move hands its
  // buffer over.
  return std::move(*png);
}

}  // namespace orvandel::ui
