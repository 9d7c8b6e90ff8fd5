// The window's handler steps as the user drives them, with no toolkit: a recorded view, a
// scripted desktop, a runner on the test's own thread, and real history files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "core/Errors.h"
#include "FormSteps.h"
#include "core/report/HistoryReport.h"
#include "core/operations/Messages.h"
#include "ScriptedDesktop.h"
#include "WindowLanguage.h"
#include "core/summary/SummaryRows.h"
#include "core/summary/WeatherSummary.h"
#include "core/time/CalendarYear.h"
#include "core/time/DateTimeMilliseconds.h"
#include "support/WeatherRecords.h"
#include "support/HistoryFixtures.h"

namespace orvandel::ui {
namespace {

using test::ScriptedDesktop;
using testing::Bytes;
using testing::ReadFile;
using testing::Record36;
using testing::Stamp;
using testing::TempDir;
using testing::WriteFile;

// Stands in for the window: what the steps show goes into maps and counters that the tests read,
// and the tests write `captions` and `year` directly to play what the user would have left in the
// window. Label7 starts with the web address because Label7Click takes the address from the label.
struct RecordedView final : FormView {
  std::map<Control, std::string> captions{{Control::Label7, std::string(kWebAddress)}};
  // Both buttons start enabled, so finding them disabled after FormCreate proves that FormCreate
  // turned them off. Starting from false, that check would pass even if nothing had been done.
  std::map<Control, bool> enabled{{Control::Button3, true}, {Control::Button4, true}};
  int year = 0, minimum = 0, maximum = 0;
  int closes = 0, quits = 0;

  // Looks up with `find` because the method is const and `operator[]` would insert. A label that
  // has not been shown yet therefore reads as an empty string, which is how "no source chosen"
  // looks in these tests.
  std::string Caption(Control control) const override {
    const auto caption = captions.find(control);
    return caption == captions.end() ? std::string() : caption->second;
  }
  void ShowPath(Control label, const std::string& path) override { captions[label] = path; }
  void SetEnabled(Control button, bool on) override { enabled[button] = on; }
  int Year() override { return year; }
  void SetYearRange(int low, int high) override { minimum = low, maximum = high; }
  void SetYear(int value) override { year = value; }
  void CloseWindow() override { ++closes; }
  void QuitProgram() override { ++quits; }
};

// Runs the work on the test's thread. `during` plays what the user does while it runs.
struct InlineRunner final : OperationRunner {
  // Called inside each run, after the cancel hook is in place and before the work starts. What it
  // throws leaves Run just as if the work had thrown it. It fires for the reading runs too, so a
  // test that means one particular run has to compare the action first.
  std::function<void()> during;
  // `cancelRequested` is cleared at the start of each run, so a cancel in one run does not carry
  // over into the next.
  bool running = false, cancelRequested = false;
  RunDescription shown;
  std::vector<std::string> actions;  // of every run, in order

  // Returns only once the work is done, so a click that starts a run has also shown its result by
  // the time it returns. An exception from `during` or from the work passes through to the caller,
  // which is how cancels and failures reach the steps.
  void Run(const Work& work, OperationOptions options, const RunDescription& description) override {
    shown = description;
    actions.push_back(description.action);
    running = true;
    cancelRequested = false;
    // The options are this call's own copy. The hook reads the flag anew at each check, so a
    // Cancel made from `during` is seen when the work first looks.
    options.cancelled = [this] { return cancelRequested; };
    // A guard instead of an assignment at the end: `running` goes back to false even when `during`
    // or the work throws, and it does so before the caller's handler sees the exception. Otherwise
    // IsRunning would stay true after a failed or cancelled run.
    struct Ended {
      bool& running;
      ~Ended() { running = false; }
    } ended{running};
    // Comes before the work, so a cancel requested here is already pending at the first check and
    // the outcome does not depend on timing.
    if (during) during();
    work(options);
  }
  bool IsRunning() const override { return running; }
  void Cancel() override { cancelRequested = true; }
};

// Each test gets a fresh fixture, and with it its own folder, view, desktop and runner. No
// answers, messages or chosen paths carry over from one test to the next.
class FormStepsTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the steps can already use the view, the desktop
  // and the runner here. Tests start from the state FormCreate leaves, not from the view's own
  // starting values.
  FormStepsTest() { steps.FormCreate(); }

  // Writes the records in the order given, without sorting or dropping any, so a caller can make a
  // damaged file by passing stamps out of order or twice. The cast keeps the low eight bits of the
  // stamp, which makes the second argument vary from record to record.
  std::string MakeHistory(const std::string& name, std::vector<std::uint32_t> stamps) {
    std::vector<Bytes> records;
    for (const std::uint32_t stamp : stamps)
      records.push_back(Record36(stamp, static_cast<std::uint8_t>(stamp)));
    WriteFile(folder.Path(name), testing::File36(records));
    return folder.Path(name);
  }
  // The answer has to be queued before the click, because the dialog opens and is answered within
  // it. A click with no answer queued plays a cancelled dialog.
  void ChooseSource1(const std::string& path) {
    desktop.fileAnswers.push_back(path);
    steps.Button1Click();
  }
  void ChooseSource2(const std::string& path) {
    desktop.fileAnswers.push_back(path);
    steps.Button2Click();
  }
  // Two records in the first source and one in the second, so a concatenation of them holds three.
  // The path returned is for an output that does not exist yet: until a test writes it, the folder
  // holds the two sources alone.
  std::string ChooseBothSources() {
    ChooseSource1(MakeHistory("history.dat", {Stamp(2011, 3, 1, 12), Stamp(2011, 3, 3, 12)}));
    ChooseSource2(MakeHistory("other.dat", {Stamp(2011, 3, 2, 12)}));
    return folder.Path("out.dat");
  }

  // Places the computer's standard time an hour east of UTC: the bias is what is added to local
  // time to get UTC, so 12:00 UTC is shown as 13:00. The expected local times and days in these
  // tests rest on this value.
  testing::ScopedBias bias{-60};
  TempDir folder;
  RecordedView view;
  ScriptedDesktop desktop;
  InlineRunner runner;
  // Declared last because members are built in the order of declaration, and the steps are handed
  // the view, the desktop and the runner. For the same reason they are destroyed first.
  FormSteps steps{view, desktop, runner};
};

// Reads the result of the FormCreate call in the fixture's constructor. The year field starts at
// the top of its range, the current year, and the range begins at 2000.
TEST_F(FormStepsTest, StartsWithEmptyPathsBothCommandsDisabledAndThisYear) {
  EXPECT_EQ(view.Caption(Control::Label2), "");
  EXPECT_EQ(view.Caption(Control::Label4), "");
  EXPECT_FALSE(view.enabled[Control::Button3]);
  EXPECT_FALSE(view.enabled[Control::Button4]);
  EXPECT_EQ(view.minimum, 2000);
  EXPECT_EQ(view.maximum, CurrentYear());
  EXPECT_EQ(view.year, CurrentYear());
}

// The second source alone enables neither command, and adding the first enables both. One file
// serves as both sources here, which the buttons do not object to.
TEST_F(FormStepsTest, CommandsFollowTheSourcesChosen) {
  const std::string source = MakeHistory("history.dat", {Stamp(2011, 1, 1)});
  ChooseSource2(source);
  EXPECT_EQ(view.Caption(Control::Label4), source);
  EXPECT_FALSE(view.enabled[Control::Button3]);
  EXPECT_FALSE(view.enabled[Control::Button4]);
  ChooseSource1(source);
  EXPECT_TRUE(view.enabled[Control::Button3]);
  EXPECT_TRUE(view.enabled[Control::Button4]);
  // A file deleted later leaves the buttons as they are; a new choice of a missing one disables.
  std::filesystem::remove(testing::FsPath(source));
  EXPECT_TRUE(view.enabled[Control::Button4]);
  // The second source is the file just removed, so by now neither path leads to a file. The
  // buttons are worked out again at this choice, not at the deletion above.
  ChooseSource1(folder.Path("gone.dat"));
  EXPECT_FALSE(view.enabled[Control::Button3]);
  EXPECT_FALSE(view.enabled[Control::Button4]);
}

// Three clicks give three dialogs: index 0 is Button1 answered, 1 is Button1 cancelled and 2 is
// Button2 cancelled. What a dialog remembers shows in the next one opened by the same button.
TEST_F(FormStepsTest, OpenDialogsAsDesignedEachRememberingItsLastChoice) {
  const std::string source = MakeHistory("history.dat", {Stamp(2011, 1, 1)});
  ChooseSource1(source);
  steps.Button1Click();  // cancelled: nothing changes
  steps.Button2Click();
  // An ASSERT, not an EXPECT, since the lines below index into the list and must not run when it
  // is shorter.
  ASSERT_EQ(desktop.dialogs.size(), 3u);
  const FileChoice& first = desktop.dialogs[0];
  EXPECT_EQ(first.mode, FileChoice::Mode::OpenExisting);
  ASSERT_EQ(first.filters.size(), 2u);
  EXPECT_EQ(first.filters[0].name, "History File");
  EXPECT_EQ(first.filters[0].pattern, "*.dat");
  EXPECT_EQ(first.filters[1].name, "All Files");
  EXPECT_EQ(first.filters[1].pattern, "*");
  EXPECT_EQ(first.defaultExtension, "dat");
  EXPECT_EQ(first.fileName, "");
  EXPECT_EQ(desktop.dialogs[1].fileName, source);
  EXPECT_EQ(desktop.dialogs[1].directory, testing::Utf8(folder.root()));
  EXPECT_EQ(desktop.dialogs[2].fileName, "");  // OpenDialog2 has its own memory
  EXPECT_EQ(view.Caption(Control::Label2), source);
}

// The two source choices take dialogs 0 and 1, so the save dialog is number 2. The success message
// is the first message of the test because choosing sources says nothing.
TEST_F(FormStepsTest, ConcatenationProposesABareNameAndReportsSuccess) {
  const std::string output = ChooseBothSources();
  desktop.fileAnswers.push_back(output);
  steps.Button3Click();
  ASSERT_EQ(desktop.dialogs.size(), 3u);
  const FileChoice& save = desktop.dialogs[2];
  EXPECT_EQ(save.mode, FileChoice::Mode::Save);
  EXPECT_TRUE(save.filters.empty());
  EXPECT_EQ(save.defaultExtension, "dat");
  // Built from the first source's name, with the addition put between the name and its extension:
  // history.dat becomes historyGesamt.dat. It carries no folder, and on the first save the
  // directory is empty too.
  EXPECT_EQ(save.fileName, "historyGesamt.dat");
  EXPECT_EQ(save.directory, "");
  ASSERT_EQ(desktop.messages.size(), 1u);  // no overwrite question for a new file
  EXPECT_EQ(desktop.messages[0].text, "SUCCESS: " + output + " has been created successfully!");
  EXPECT_EQ(desktop.messages[0].title, "Orvandel");
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::None);
  EXPECT_EQ(runner.shown.action, "Concatenating...");
  EXPECT_EQ(runner.shown.file, output);
  // Two records from the first source and one from the second make three in the output's trailer.
  EXPECT_EQ(testing::ReadTrailer(ReadFile(output)).count, 3u);
  // The next save starts in the folder of the last one.
  steps.Button3Click();
  // No answer was queued for this second click, so the dialog counts as cancelled. Only the folder
  // it proposes matters here.
  EXPECT_EQ(desktop.dialogs[3].directory, testing::Utf8(folder.root()));
}

// Only the first source is chosen, as extraction needs no second one. Of the three records two lie
// in 2011, hence the count of 2 in the output's trailer.
TEST_F(FormStepsTest, ExtractionProposesTheYearAndUsesIt) {
  ChooseSource1(MakeHistory("my.history.dat", {Stamp(2010, 6, 1), Stamp(2011, 6, 1), Stamp(2011, 7, 1)}));
  view.year = 2011;
  const std::string output = folder.Path("year.dat");
  desktop.fileAnswers.push_back(output);
  steps.Button4Click();
  // Only the last dot starts the extension, so the year goes after "my.history" and the earlier
  // dot stays part of the name.
  EXPECT_EQ(desktop.dialogs.back().fileName, "my.history2011.dat");
  EXPECT_EQ(runner.shown.action, "Extracting 2011...");
  EXPECT_EQ(testing::ReadTrailer(ReadFile(output)).count, 2u);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "SUCCESS: " + output + " has been created successfully!");
}

// A year the source holds no record of: still a success, but the window says what the file is.
TEST_F(FormStepsTest, ExtractingAYearWithoutRecordsSaysSoBelowTheSuccess) {
  const std::string source = MakeHistory("station.dat", {Stamp(2010, 6, 1), Stamp(2011, 6, 1)});
  ChooseSource1(source);
  view.year = 2027;
  const std::string output = folder.Path("empty.dat");
  desktop.fileAnswers.push_back(output);
  steps.Button4Click();
  // A file with no records is its 28-byte trailer alone: 0 × 36 + 28. The smallest file with a
  // record is 36 + 28 = 64 bytes, which is the limit the note below names.
  EXPECT_EQ(ReadFile(output).size(), 28u);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "SUCCESS: " + output + " has been created successfully!\n\nNote: " + source +
                                          " holds no record of 2027, so this file holds no records; no history "
                                          "file smaller than 64 bytes can be read back.");
}

// The file is written anew and the messages cleared in each round, so messages[0] is that round's
// question and a replacement in one round cannot hide in the next. The two bytes are no history
// file, so any real output differs from them.
TEST_F(FormStepsTest, AnExistingOutputIsReplacedOnlyOnYes) {
  const std::string output = ChooseBothSources();
  const Bytes kept{std::byte{1}, std::byte{2}};
  for (const Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
    WriteFile(output, kept);
    desktop.messages.clear();
    desktop.fileAnswers.push_back(output);
    desktop.messageAnswers.push_back(answer);
    steps.Button3Click();
    ASSERT_FALSE(desktop.messages.empty());
    const Message& question = desktop.messages[0];
    EXPECT_EQ(question.title, "Warning");
    EXPECT_EQ(question.text, "File exists. Overwrite?");
    EXPECT_EQ(question.buttons, Message::Buttons::YesNoCancel);
    EXPECT_EQ(question.defaultButton, Answer::No);
    // Yes brings a second message, the success, after the question. No and Cancel both end the
    // step with the question as the last word and the old bytes in place.
    if (answer == Answer::Yes) {
      EXPECT_EQ(desktop.messages.size(), 2u);
      EXPECT_NE(ReadFile(output), kept);
    } else {
      EXPECT_EQ(desktop.messages.size(), 1u);  // nothing more is said
      EXPECT_EQ(ReadFile(output), kept);
    }
  }
}

// No answers are queued for either save dialog. The two entries counted in the folder are the
// sources that ChooseBothSources wrote, so neither command left a file behind.
TEST_F(FormStepsTest, ACancelledSaveDialogDoesNothing) {
  ChooseBothSources();
  steps.Button3Click();
  steps.Button4Click();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(folder.Entries().size(), 2u);
}

// The source is removed after it was chosen. The buttons are not worked out again for that, so the
// missing file is first noticed when the run tries to open it.
TEST_F(FormStepsTest, RefusalsAndFailuresAreShownAsTheyCame) {
  const std::string output = ChooseBothSources();
  const std::string source = view.Caption(Control::Label2);
  std::filesystem::remove(testing::FsPath(source));
  desktop.fileAnswers.push_back(output);
  steps.Button3Click();
  ASSERT_EQ(desktop.messages.size(), 1u);
  // The refusal's own words first, then the file and the system's reason.
  EXPECT_EQ(desktop.messages[0].text, "Could not Open File #1\n" + source + ": " + SystemErrorText(ENOENT));
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::None);

  // Thrown before the work begins, so it is this text that appears and not the missing source
  // again, although that file is still gone. Such a failure gets the error icon, while the refusal
  // above came with none.
  runner.during = [] { throw std::runtime_error("Disk full"); };
  desktop.fileAnswers.push_back(output);
  steps.Button3Click();
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[1].text, "Disk full");
  EXPECT_EQ(desktop.messages[1].icon, Message::Icon::Error);
  EXPECT_EQ(desktop.messages[1].title, "Orvandel");
  EXPECT_FALSE(steps.IsRunning());
}

// The cancel is pending before the work starts. The run must therefore end by reporting the
// cancel, and the output must not exist afterwards, not even in part.
TEST_F(FormStepsTest, CancelStopsTheRunAndSaysSo) {
  const std::string output = ChooseBothSources();
  runner.during = [this] { runner.Cancel(); };
  desktop.fileAnswers.push_back(output);
  steps.Button3Click();
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "The operation was cancelled. Nothing was changed.");
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(output)));
}

// Sets the labels directly instead of choosing files, because DropTarget judges from the captions
// alone whether a source is empty. A row named by the drop wins even when it is filled; without
// one, the first empty source is taken, and two filled sources give no target.
TEST_F(FormStepsTest, ADroppedFileGoesToItsRowOrTheFirstEmptySource) {
  using Source = FormSteps::Source;
  EXPECT_EQ(steps.DropTarget(Source::Second), Source::Second);
  EXPECT_EQ(steps.DropTarget(std::nullopt), Source::First);
  view.captions[Control::Label2] = "a.dat";
  EXPECT_EQ(steps.DropTarget(std::nullopt), Source::Second);
  view.captions[Control::Label4] = "b.dat";
  EXPECT_EQ(steps.DropTarget(std::nullopt), std::nullopt);
  EXPECT_EQ(steps.DropTarget(Source::First), Source::First);
}

// The two records are five minutes apart, which gives the interval row its text. The first click
// comes before any source is chosen and must neither open details nor leave a message.
TEST_F(FormStepsTest, ASourcesLinkReadsItOnTheRunAndShowsItsDetails) {
  steps.SummaryClick(FormSteps::Source::First);  // no file chosen: nothing to show
  EXPECT_TRUE(desktop.details.empty());
  const std::string source = MakeHistory("history.dat", {Stamp(2011, 3, 1, 12), Stamp(2011, 3, 1, 12, 5)});
  ChooseSource1(source);
  steps.SummaryClick(FormSteps::Source::First);
  EXPECT_EQ(runner.shown.action, "Reading...");
  EXPECT_EQ(runner.shown.file, source);
  ASSERT_EQ(desktop.details.size(), 1u);
  const Details& details = desktop.details[0];
  EXPECT_EQ(details.title, "Details: history.dat");
  EXPECT_EQ(details.path, source);
  // Keyed by label so that the checks do not depend on the order of the rows. A label that is
  // absent reads as an empty value, which fails the comparison instead of stopping the test.
  std::map<std::string, std::string> rows;
  for (const ReportRow& row : details.rows) rows[row.label] = row.value;
  // The report's rows, worded as info words them.
  EXPECT_EQ(rows["Kind"], "Records36 (36-byte records, then a 28-byte trailer)");
  EXPECT_EQ(rows["Records"], "2");
  // Local standard time, an hour east, and UTC.
  EXPECT_EQ(rows["First record"], "2011-03-01 13:00:00 (2011-03-01 12:00:00 UTC), record 1 (byte 0)");
  EXPECT_EQ(rows["Interval"], "every 5 minutes throughout");
  EXPECT_TRUE(rows["Trailer"].starts_with("disagrees: count ")) << rows["Trailer"];
  EXPECT_NE(rows["Trailer"].find(", the records say 2, first "), std::string::npos) << rows["Trailer"];
  EXPECT_EQ(rows["Verdict"], "read, with problems: a trailer that disagrees");
  // The calendar, titled with the file's name and cut in the computer's standard time.
  ASSERT_TRUE(details.picture.has_value());
  // The drawing is a list of shapes, so its wording is checked by joining the text shapes, one to
  // a line. The ASSERT above is needed because the picture is optional.
  std::string texts;
  for (const plot::Shape& shape : details.picture->shapes)
    if (const auto* text = std::get_if<plot::Text>(&shape)) texts += text->text + "\n";
  EXPECT_NE(texts.find("history.dat"), std::string::npos) << texts;
  EXPECT_NE(texts.find("2011"), std::string::npos) << texts;
  EXPECT_NE(texts.find("local standard time, UTC"), std::string::npos) << texts;
  ASSERT_FALSE(details.buttons.empty());
  EXPECT_EQ(details.buttons[0].caption, "Save Picture...");
  EXPECT_TRUE(desktop.messages.empty());

  // Cancelled while it reads: said so, and no details.
  runner.during = [this] { runner.Cancel(); };
  // The cancel hits the reading run itself. The count stays at 1 because the details recorded are
  // still those of the first click.
  steps.SummaryClick(FormSteps::Source::First);
  EXPECT_EQ(desktop.details.size(), 1u);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "The operation was cancelled. Nothing was changed.");
}

// On a German desktop the window's own texts are German and its counts grouped as German groups
// them, while the designed texts stay as designed and every file stays English.
TEST_F(FormStepsTest, InGermanTheDesignedTextsStayAndTheWindowsOwnTurnGerman) {
  // The language choice is not part of the fixture and would outlast this test. The guard switches
  // back to English when the test is left in any way, including the early return of a failed
  // ASSERT.
  ChooseLanguage("de");
  struct BackToEnglish {
    ~BackToEnglish() { ChooseLanguage("en"); }
  } backToEnglish;
  const std::string output = ChooseBothSources();
  ASSERT_EQ(desktop.dialogs[0].filters.size(), 2u);
  EXPECT_EQ(desktop.dialogs[0].filters[0].name, "History File");
  EXPECT_EQ(desktop.dialogs[0].filters[1].name, "All Files");
  WriteFile(output, Bytes{std::byte{1}});
  desktop.fileAnswers.push_back(output);
  desktop.messageAnswers.push_back(Answer::Yes);
  steps.Button3Click();
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[0].title, "Warning");
  EXPECT_EQ(desktop.messages[0].text, "File exists. Overwrite?");
  EXPECT_EQ(desktop.messages[1].text, "SUCCESS: " + output + " has been created successfully!");
  EXPECT_EQ(runner.shown.action, "Verbinden...");
  // This question is German in the English tests as well: it belongs to the designed texts, so
  // choosing a language leaves it alone.
  desktop.messageAnswers.push_back(Answer::No);
  steps.Label7Click();
  EXPECT_EQ(desktop.messages.back().text,
            "Wollen Sie die Webseite " + std::string(kWebAddress) + " in ihrem Browser aufrufen?");

  std::vector<std::uint32_t> stamps;
  // One record every 300 seconds from 1 March, 01:00 local time. 3716 steps of 300 seconds are
  // about 12.9 days, so the last record falls on 13 March and the calendar counts 13 days. The
  // number of records is above a thousand so that the grouping mark shows.
  for (std::uint32_t i = 0; i < 3717; ++i) stamps.push_back(Stamp(2011, 3, 1) + i * 300);
  const std::string source = MakeHistory("big.dat", stamps);
  ChooseSource1(source);
  const std::string picture = folder.Path("big.svg");
  desktop.fileAnswers = {picture};
  // The desktop presses these buttons while it shows the details, so saving happens inside the
  // SummaryClick below. Both lists have to be filled before that click.
  desktop.detailsPresses = {DetailsAction::SavePicture};
  steps.SummaryClick(FormSteps::Source::First);
  EXPECT_EQ(runner.shown.action, "Lesen...");
  ASSERT_EQ(desktop.details.size(), 1u);
  const Details& details = desktop.details[0];
  EXPECT_EQ(details.title, "Details: big.dat");
  std::map<std::string, std::string> rows;
  for (const ReportRow& row : details.rows) rows[row.label] = row.value;
  EXPECT_EQ(rows["Datensätze"], "3.717");
  // 3717 × 36 bytes of records and the 28-byte trailer make 133,840 bytes, and divided by 1024
  // that rounds to 131 KiB.
  EXPECT_EQ(rows["Größe"], "133.840 Bytes (131 KiB)");
  EXPECT_EQ(rows["Intervall"], "im Abstand von 5 Minuten durchgehend");
  ASSERT_FALSE(details.buttons.empty());
  EXPECT_EQ(details.buttons[0].caption, "Bild speichern...");
  std::string shown;
  for (const plot::Shape& shape : details.picture->shapes)
    if (const auto* text = std::get_if<plot::Text>(&shape)) shown += text->text + "\n";
  EXPECT_NE(shown.find("3.717 Datensätze an 13 Tagen"), std::string::npos) << shown;
  // The picture saved from the German window is the English one every file is.
  const Bytes written = ReadFile(picture);
  const std::string svg(reinterpret_cast<const char*>(written.data()), written.size());
  EXPECT_NE(svg.find("3,717 records on 13 days"), std::string::npos);
  // Searches for the part of the German word before its umlaut, so the check holds however that
  // letter is encoded in the file.
  EXPECT_EQ(svg.find("Datens"), std::string::npos);
}

// The scripted desktop presses Save Picture in the details, so one SummaryClick covers reading,
// choosing a file and writing. The proposed name is the source's with the extension changed to
// svg.
TEST_F(FormStepsTest, SavePictureWritesTheCalendarAsSvgAndAsksBeforeReplacing) {
  ChooseSource1(MakeHistory("history.dat", {Stamp(2011, 3, 1, 12), Stamp(2011, 3, 1, 12, 5)}));
  const std::string picture = folder.Path("history.svg");
  const auto textOf = [](const testing::Bytes& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  desktop.fileAnswers = {picture};
  desktop.detailsPresses = {DetailsAction::SavePicture};
  steps.SummaryClick(FormSteps::Source::First);
  ASSERT_EQ(desktop.dialogs.size(), 2u);  // the source's, then the picture's
  EXPECT_EQ(desktop.dialogs[1].fileName, "history.svg");
  EXPECT_EQ(desktop.dialogs[1].defaultExtension, "svg");
  const std::string written = textOf(ReadFile(picture));
  EXPECT_NE(written.find("<svg"), std::string::npos);
  EXPECT_NE(written.find("history.dat"), std::string::npos);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::None);

  // An existing file: No keeps it, Yes replaces it.
  WriteFile(picture, testing::Bytes{std::byte{'x'}});
  // No has to come first, since Yes replaces the one-byte file that both rounds are checked
  // against. The file still reads "x" exactly when the answer was No.
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    desktop.fileAnswers = {picture};
    desktop.messageAnswers = {answer};
    desktop.detailsPresses = {DetailsAction::SavePicture};
    steps.SummaryClick(FormSteps::Source::First);
    EXPECT_EQ(textOf(ReadFile(picture)) == "x", answer == Answer::No);
  }
  // The messages have not been cleared since the first save: index 0 is its success, so index 1 is
  // the question asked in the No round.
  EXPECT_EQ(desktop.messages[1].text, "File exists. Overwrite?");

  // A folder that cannot take it: an error naming the file, nothing left behind.
  desktop.messages.clear();
  desktop.fileAnswers = {folder.Path("missing/history.svg")};
  desktop.detailsPresses = {DetailsAction::SavePicture};
  steps.SummaryClick(FormSteps::Source::First);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::Error);
  EXPECT_NE(desktop.messages[0].text.find("missing"), std::string::npos) << desktop.messages[0].text;
}

// The picture never goes over the history file it pictures: the file itself, a link to it or
// another spelling of its name, as PNG or SVG, refused before the question about replacing it.
TEST_F(FormStepsTest, SavePictureRefusesTheSourceHoweverItIsNamed) {
  const std::string source = MakeHistory("history.dat", {Stamp(2011, 3, 1, 12), Stamp(2011, 3, 1, 12, 5)});
  ChooseSource1(source);
  const Bytes before = ReadFile(source);
  // The same file by its own path and by two roundabout spellings, so comparing path strings would
  // not be enough to recognise it. The folder `sub` is created next because the third spelling may
  // not resolve without it.
  std::vector<std::string> names = {source, folder.Path("./history.dat"), folder.Path("sub/../history.dat")};
  std::filesystem::create_directory(testing::FsPath(folder.Path("sub")));
  std::error_code noLinks;  // links are not on every Windows
  std::filesystem::create_symlink(testing::FsPath(source), testing::FsPath(folder.Path("link.svg")), noLinks);
  if (!noLinks) names.push_back(folder.Path("link.svg"));
  for (const bool png : {false, true}) {
    desktop.makesPng = png;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      desktop.messages.clear();
      desktop.fileAnswers = {name};
      // Yes is waiting in case the question is asked after all: the save would then go ahead and
      // the comparison of the source's bytes would show it. All lists are assigned afresh in each
      // round, as an answer nobody asked for would otherwise remain queued.
      desktop.messageAnswers = {Answer::Yes};
      desktop.detailsPresses = {DetailsAction::SavePicture};
      steps.SummaryClick(FormSteps::Source::First);
      ASSERT_EQ(desktop.messages.size(), 1u);  // no question about replacing it
      EXPECT_EQ(desktop.messages[0].icon, Message::Icon::Error);
      EXPECT_NE(desktop.messages[0].text.find("it is the source " + source + ", which it would replace"),
                std::string::npos)
          << desktop.messages[0].text;
      EXPECT_EQ(ReadFile(source), before);
    }
  }
}

// A window that draws PNG offers it first and writes it for a .png name; SVG stays for .svg and any
// other name. A window that cannot offers SVG alone and refuses a .png name rather than write SVG
// under it.
TEST_F(FormStepsTest, SavePictureWritesPngOrSvgByTheChosenName) {
  ChooseSource1(MakeHistory("history.dat", {Stamp(2011, 3, 1, 12), Stamp(2011, 3, 1, 12, 5)}));
  // Saves under the given name and returns the dialog that was offered. It returns a copy, not a
  // reference, so the choice stays valid when later saves add to the list of dialogs.
  const auto save = [this](const std::string& name) {
    desktop.messages.clear();
    desktop.fileAnswers = {folder.Path(name)};
    desktop.detailsPresses = {DetailsAction::SavePicture};
    steps.SummaryClick(FormSteps::Source::First);
    return desktop.dialogs.back();
  };
  // Compares the sizes first, so that memcmp does not read past the end of a file shorter than the
  // text.
  const auto startsWith = [](const Bytes& bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
  };

  desktop.makesPng = true;
  const FileChoice offered = save("calendar.png");
  // The proposal follows the source's name and the first format offered, not the name the test
  // then answers with.
  EXPECT_EQ(offered.fileName, "history.png");
  EXPECT_EQ(offered.defaultExtension, "png");
  ASSERT_EQ(offered.filters.size(), 2u);
  EXPECT_EQ(offered.filters[0].pattern, "*.png");
  EXPECT_EQ(offered.filters[1].pattern, "*.svg");
  EXPECT_EQ(ReadFile(folder.Path("calendar.png")), desktop.png);
  // The extension counts in capitals too: upper.PNG must get the PNG bytes and not fall through to
  // SVG.
  save("upper.PNG");
  EXPECT_EQ(ReadFile(folder.Path("upper.PNG")), desktop.png);
  save("calendar.svg");
  EXPECT_TRUE(startsWith(ReadFile(folder.Path("calendar.svg")), "<?xml")) ;

  desktop.makesPng = false;
  // Without PNG the proposal and the filter change to SVG, and a .png name typed anyway is refused
  // with an error. No file may appear under that name.
  const FileChoice svgOnly = save("other.png");
  EXPECT_EQ(svgOnly.fileName, "history.svg");
  ASSERT_EQ(svgOnly.filters.size(), 1u);
  EXPECT_EQ(svgOnly.filters[0].pattern, "*.svg");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::Error);
  EXPECT_NE(desktop.messages[0].text.find("SVG only"), std::string::npos) << desktop.messages[0].text;
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(folder.Path("other.png"))));
}

// Two years of known weather, 36-byte records every hour: 31 Dec 2023 at 2 °C with its highest
// 5 °C at 15:00, then 1 Jan 2024 at -3 °C (a frost day) and 2 Mar 2024 at 26 °C (a summer day);
// the rain total rises by 0.5 mm an hour throughout, across the turn of the year too.
std::vector<Bytes> TwoYearsOfWeather() {
  struct Day {
    int year, month, day;
    float temperature;
  };
  std::vector<Bytes> records;
  // One running total over all 72 records, not reset between the days. The last record of 2023
  // stands at 21.5 and the first of 2024 at 22.0, so a year read without its predecessor would
  // miss that half millimetre.
  float rain = 10.0f;
  for (const Day& day : {Day{2023, 12, 31, 2.0f}, Day{2024, 1, 1, -3.0f}, Day{2024, 3, 2, 26.0f}}) {
    for (int hour = 0; hour < 24; ++hour) {
      const float outdoor = day.year == 2023 && hour == 15 ? 5.0f : day.temperature;
      // The hour is meant as local standard time, one hour east, while the stamp counts in UTC,
      // hence the 3600 seconds less. Midnight on 1 January 2024 is stored as 23:00 UTC on 31
      // December. Without the shift the last record of each day would count towards the next.
      records.push_back(testing::Weather36(Stamp(day.year, day.month, day.day, hour) - 3600, rain, outdoor));
      rain += 0.5f;
    }
  }
  return records;
}

// Takes the length from the byte count, so a zero byte in the file does not cut the text short.
std::string TextOf(const Bytes& bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// Starts with the two-year file already chosen as the first source, so dialog 0 in these tests is
// that choice and the first save dialog is number 1.
class WeatherStepTest : public FormStepsTest {
 protected:
  WeatherStepTest() {
    WriteFile(source, testing::File36(TwoYearsOfWeather()));
    ChooseSource1(source);
  }
  // Opens the weather from the details and presses `presses` in it.
  void OpenWeather(std::vector<std::pair<WeatherAction, int>> presses = {}) {
    // The weather is reached as a user reaches it, by a button in the details. Each pair in
    // `weatherPresses` is a button and the year it is pressed for; with none, the weather is
    // merely shown.
    desktop.detailsPresses = {DetailsAction::Weather};
    desktop.weatherPresses = std::move(presses);
    steps.SummaryClick(FormSteps::Source::First);
  }
  // Set before the constructor's body writes the file, and after the base class has built
  // `folder`, which it needs.
  std::string source = folder.Path("history.dat");
};

TEST_F(WeatherStepTest, IsReadOnTheRunOnceAndShownTheLatestYearFirst) {
  OpenWeather();
  // The weather takes one run of its own after the one for the details. Both years come out of it,
  // with no further reading for each year.
  EXPECT_EQ(runner.actions, (std::vector<std::string>{"Reading...", "Reading the weather..."}));
  EXPECT_EQ(runner.shown.file, source);
  ASSERT_EQ(desktop.weathers.size(), 1u);
  const Weather& weather = desktop.weathers[0];
  EXPECT_EQ(weather.title, "Weather: history.dat");
  ASSERT_EQ(weather.years.size(), 2u);
  EXPECT_EQ(weather.years[0].year, 2024);
  EXPECT_EQ(weather.years[1].year, 2023);
  // The months of each year as summary --by month lays them out, a cell a heading, and the
  // year's totals with the month of each extreme.
  const std::vector<std::vector<std::string>> months2024 = {
      {"Jan", "-3.0", "-3.0", "1", "-3.0", "1", "21", "0", "12.0", "1", "1", "1", "0", "0", "4.1", "E"},
      {"Mar", "26.0", "26.0", "2", "26.0", "2", "0", "8", "12.0", "1", "0", "0", "1", "0", "4.1", "E"},
      {"Year", "11.5", "26.0", "Mar", "-3.0", "Jan", "21", "8", "24.0", "2", "1", "1", "1", "0", "4.1", "E"}};
  // The Year row follows from the months above it. Both have 24 records, so the mean is (-3.0 +
  // 26.0) / 2 = 11.5, and the rain is 12.0 + 12.0 = 24.0. Where a month gives the day of its
  // extreme, the year gives the month.
  EXPECT_EQ(weather.years[0].months, months2024);
  // December is the only month of 2023 with records, so there is its row and the year's totals.
  // Months without records get no row.
  ASSERT_EQ(weather.years[1].months.size(), 2u);
  EXPECT_EQ(weather.years[1].months[0][0], "Dec");
  EXPECT_EQ(weather.years[1].months[0][2], "5.0");  // the highest, on the 31st
  EXPECT_EQ(weather.years[1].months[0][3], "31");
  for (const WeatherYear& year : weather.years) EXPECT_EQ(year.months[0].size(), weather.columns.size());
  // Each year's chart is of that year alone.
  const auto texts = [](const plot::Picture& picture) {
    std::string all;
    for (const plot::Shape& shape : picture.shapes)
      if (const auto* text = std::get_if<plot::Text>(&shape)) all += text->text + "\n";
    return all;
  };
  EXPECT_NE(texts(weather.years[0].chart).find("2024"), std::string::npos);
  // The line break makes this match only a text that ends in 2023, not one that mentions the year
  // and goes on.
  EXPECT_EQ(texts(weather.years[0].chart).find("2023\n"), std::string::npos) << texts(weather.years[0].chart);
  ASSERT_EQ(weather.buttons.size(), 2u);
  EXPECT_EQ(weather.buttons[0].name, "SaveChartButton");
  EXPECT_EQ(weather.buttons[1].name, "ExportSummaryButton");

  // Cancelled while it reads: said so, and no weather shown.
  desktop.messages.clear();
  // Run notes the action before it calls `during`, so the last entry is the run now going on. The
  // details are read undisturbed and the cancel hits the weather alone.
  runner.during = [this] {
    if (runner.actions.back() == "Reading the weather...") runner.Cancel();
  };
  OpenWeather();
  // Still the one from the first opening: the cancelled run added none.
  EXPECT_EQ(desktop.weathers.size(), 1u);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "The operation was cancelled. Nothing was changed.");
}

// The CSV of a year is what summary --by month --format csv -y YEAR writes: that run's months,
// read with the year as its span, the rain of 1 January booked against the last record of 2023.
TEST_F(WeatherStepTest, ExportSummaryWritesTheYearsMonthsAsSummaryDoes) {
  const std::string csv = folder.Path("2024.csv");
  desktop.fileAnswers = {csv};
  OpenWeather({{WeatherAction::ExportSummary, 2024}});
  ASSERT_EQ(desktop.dialogs.size(), 2u);
  EXPECT_EQ(desktop.dialogs[1].fileName, "history-2024.csv");
  EXPECT_EQ(desktop.dialogs[1].defaultExtension, "csv");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::None) << desktop.messages[0].text;

  // Builds the expected text from the same summary functions over the same source, so the export
  // is compared byte for byte and not by samples. The span is given in milliseconds and runs from
  // 1 January to 1 January, which leaves the leap year's length to DayOfDate.
  SummarySettings settings;
  settings.by = SummaryPeriod::Month;
  settings.span = {DayOfDate(2024, 1, 1) * kMillisecondsPerDay, DayOfDate(2025, 1, 1) * kMillisecondsPerDay};
  SummaryOutcome outcome;
  ResultText result;
  SummariseWeather(source, settings, outcome, result);
  ASSERT_TRUE(result.empty()) << result;
  const std::vector<SummaryColumn> columns =
      SummaryColumns({outcome.format, SummaryPeriod::Month, UnitSystem::Metric, false, WindowMinutesEast()});
  std::string expected = SummaryCsvHeader(columns);
  for (const PeriodWeather& month : outcome.periods) expected += SummaryCsvRow(columns, month);
  EXPECT_EQ(TextOf(ReadFile(csv)), expected);
  // A fixed piece of the January row, in case both sides go wrong alike. Its 12.0 mm are 24 steps
  // of 0.5, the first of them taken against the last record of 2023; without that record it would
  // be 23 steps, 11.5. The leading line break ties the match to the start of a row.
  EXPECT_NE(expected.find("\r\n2024-01,24,3.2,-3.0,2024-01-01T00:00:00+01:00,-3.0,2024-01-01T00:00:00+01:00,-3.0,12.0,"), std::string::npos) << expected;
}

// In German the dialog's words and figures are German; the summary it exports stays English.
TEST_F(WeatherStepTest, InGermanTheTableSpeaksGermanAndTheExportEnglish) {
  // The same guard as in the other German test: without it a failed ASSERT would leave German on
  // for the tests that follow.
  ChooseLanguage("de");
  struct BackToEnglish {
    ~BackToEnglish() { ChooseLanguage("en"); }
  } backToEnglish;
  const std::string csv = folder.Path("2024.csv");
  desktop.fileAnswers = {csv};
  OpenWeather({{WeatherAction::ExportSummary, 2024}});
  ASSERT_EQ(desktop.weathers.size(), 1u);
  const Weather& weather = desktop.weathers[0];
  EXPECT_EQ(weather.title, "Wetter: history.dat");
  EXPECT_EQ(runner.actions.front(), "Lesen...");
  ASSERT_FALSE(weather.columns.empty());
  EXPECT_EQ(weather.columns[0], "Monat");
  ASSERT_FALSE(weather.years[0].months.empty());
  const std::vector<std::string>& january = weather.years[0].months[0];
  EXPECT_EQ(std::vector<std::string>(january.begin(), january.begin() + 3),
            (std::vector<std::string>{"Jan", "-3,0", "-3,0"}));
  ASSERT_EQ(desktop.dialogs[1].filters[0].name, "CSV-Datei");
  const Bytes written = ReadFile(csv);
  // The file must be exactly the text the weather carried for that year. That text keeps the
  // decimal point, while the table shown beside it has -3,0.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.data()), written.size()), weather.years[0].csv);
  EXPECT_NE(weather.years[0].csv.find("-3.0"), std::string::npos);
}

TEST_F(WeatherStepTest, SavePictureWritesTheChosenYearsChart) {
  const std::string picture = folder.Path("chart.svg");
  desktop.fileAnswers = {picture};
  OpenWeather({{WeatherAction::SavePicture, 2023}});
  ASSERT_EQ(desktop.dialogs.size(), 2u);
  EXPECT_EQ(desktop.dialogs[1].fileName, "history-2023.svg");
  const std::string written = TextOf(ReadFile(picture));
  EXPECT_NE(written.find("<svg"), std::string::npos);
  EXPECT_NE(written.find("2023"), std::string::npos);
  // Looks for 2024 as the whole content of an SVG element, since the same digits could turn up
  // inside a coordinate.
  EXPECT_EQ(written.find(">2024<"), std::string::npos);
}

// Nothing saved from the details lands on the file they are about, however it is named: the
// calendar, the chart and the summary alike are refused, and the source keeps every byte.
TEST_F(WeatherStepTest, NothingIsSavedOverTheSource) {
  const Bytes before = ReadFile(source);
  std::vector<std::string> names = {source, folder.Path("./history.dat")};
  const std::string link = folder.Path("link.dat");
  std::error_code linkError;
  std::filesystem::create_symlink(testing::FsPath(source), testing::FsPath(link), linkError);
  if (!linkError) names.push_back(link);
  for (const std::string& name : names) {
    // Press 0 saves the calendar straight from the details, 1 saves the chart and 2 exports the
    // summary. The last two go through the weather, hence the two ways of getting there below.
    for (int press = 0; press < 3; ++press) {
      desktop.messages.clear();
      desktop.fileAnswers = {name};
      desktop.messageAnswers = {Answer::Yes, Answer::Yes};  // were it asked to replace
      if (press == 0) {
        desktop.detailsPresses = {DetailsAction::SavePicture};
        steps.SummaryClick(FormSteps::Source::First);
      } else {
        OpenWeather({{press == 1 ? WeatherAction::SavePicture : WeatherAction::ExportSummary, 2024}});
      }
      ASSERT_EQ(desktop.messages.size(), 1u) << name << " " << press;
      EXPECT_EQ(desktop.messages[0].icon, Message::Icon::Error);
      EXPECT_EQ(desktop.messages[0].text, name + " cannot be written: it is the source " + source +
                                              ", which it would replace.");
      EXPECT_EQ(ReadFile(source), before) << name << " " << press;
    }
  }
}

// Two runs follow one click, the reading for the details and then the export, and `shown` holds
// the later one. That is why it names the CSV and not the source.
TEST_F(FormStepsTest, ExportReadingsWritesCsvOnTheRunAndReportsIt) {
  const std::string source = MakeHistory("history.dat", {Stamp(2011, 3, 1, 12), Stamp(2011, 3, 1, 12, 5)});
  ChooseSource1(source);
  const std::string csv = folder.Path("history.csv");
  desktop.fileAnswers = {csv};
  desktop.detailsPresses = {DetailsAction::ExportReadings};
  steps.SummaryClick(FormSteps::Source::First);
  ASSERT_EQ(desktop.dialogs.size(), 2u);
  EXPECT_EQ(desktop.dialogs[1].fileName, "history.csv");
  EXPECT_EQ(desktop.dialogs[1].defaultExtension, "csv");
  EXPECT_EQ(runner.shown.action, "Exporting...");
  EXPECT_EQ(runner.shown.file, csv);
  const Bytes written = ReadFile(csv);
  const std::string text(reinterpret_cast<const char*>(written.data()), written.size());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;  // a header and a row per record
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].icon, Message::Icon::None);

  // Cancelled: said so, and the earlier export is kept as it was.
  desktop.messages.clear();
  // The CSV exists by now, so the question about replacing it comes first and needs its Yes before
  // the export runs. The cancel notice is therefore looked for at the end of the messages, not at
  // the start.
  desktop.fileAnswers = {csv};
  desktop.messageAnswers = {Answer::Yes};
  desktop.detailsPresses = {DetailsAction::ExportReadings};
  runner.during = [this] {
    if (runner.shown.action == "Exporting...") runner.Cancel();  // the export, not the reading
  };
  steps.SummaryClick(FormSteps::Source::First);
  ASSERT_FALSE(desktop.messages.empty());
  EXPECT_EQ(desktop.messages.back().text, "The operation was cancelled. Nothing was changed.");
  // A cancel after the user agreed to the replacement must still leave the earlier file byte for
  // byte as it was.
  EXPECT_EQ(ReadFile(csv), written);
}

// Repair from the details: a damaged file (out of order, a doubled minute, a trailer that holds no
// real counts), and a sound one.
class RepairStepTest : public FormStepsTest {
 protected:
  // Made and chosen as the first source.
  std::string MakeDamaged() {
    // 12:05, 12:00, 12:00, 12:10 form two ascending runs, the first record alone and then the
    // other three. One of the two 12:00 records is dropped, so a repair reads 4 and keeps 3.
    const std::string source = MakeHistory("history.dat", {Stamp(2011, 3, 1, 12, 5), Stamp(2011, 3, 1, 12),
                                                            Stamp(2011, 3, 1, 12), Stamp(2011, 3, 1, 12, 10)});
    ChooseSource1(source);
    return source;
  }
  // Clicks the first source's link, then Repair in its details.
  void Repair() {
    // Clears the records of earlier clicks, the choice of the source included, so the tests can
    // count messages, dialogs and runs from zero. Queued answers are left alone because the caller
    // sets them before calling this.
    desktop.messages.clear();
    desktop.dialogs.clear();
    runner.actions.clear();
    desktop.detailsPresses = {DetailsAction::Repair};
    steps.SummaryClick(FormSteps::Source::First);
  }
  bool Offered(const std::string& source) {
    ChooseSource1(source);
    desktop.details.clear();
    steps.SummaryClick(FormSteps::Source::First);
    // `at` throws when no details were shown, so a source that cannot be read fails the test
    // instead of passing as "not offered".
    const std::vector<DetailsButton>& buttons = desktop.details.at(0).buttons;
    return std::any_of(buttons.begin(), buttons.end(), [](const DetailsButton& button) {
      return button.action == DetailsAction::Repair && button.caption == "Repair..." &&
             button.name == "RepairButton";
    });
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names = folder.Entries();
    // Sorted so that the lists compared do not depend on the order in which the folder is read.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Records in the future are a problem info names but a repair keeps: alone, no Repair.
TEST_F(RepairStepTest, IsOfferedOnlyWhenInfoFindsProblemsARepairMends) {
  EXPECT_TRUE(Offered(MakeDamaged()));
  // Writes 56-byte records, whose times are doubles, in the order given. Damage is thus made by
  // the order of the arguments alone.
  const auto file = [this](const char* name, std::vector<double> times) {
    std::vector<testing::Bytes> records;
    for (const double time : times) records.push_back(testing::Record56(time));
    WriteFile(folder.Path(name), testing::File56(records));
    return folder.Path(name);
  };
  EXPECT_FALSE(Offered(file("sound.dat", {testing::Date(2011, 3, 1, 12), testing::Date(2011, 3, 1, 12, 5)})));
  EXPECT_FALSE(Offered(file("future.dat", {testing::Date(2011, 3, 1, 12), testing::Date(2090, 3, 1, 12)})));
  // A future record does not hide a problem that can be mended: 12:05 before 12:00 is out of
  // order, so Repair is offered.
  EXPECT_TRUE(Offered(file("future-and-out-of-order.dat",
                           {testing::Date(2011, 3, 1, 12, 5), testing::Date(2011, 3, 1, 12), testing::Date(2090, 3, 1, 12)})));
}

TEST_F(RepairStepTest, ShowsTheDryRunThenWritesASoundFileWhereTheUserSays) {
  const std::string source = MakeDamaged();
  const Bytes before = ReadFile(source);
  const std::string output = folder.Path("history-repaired.dat");
  desktop.messageAnswers = {Answer::Ok};
  desktop.fileAnswers = {output};
  Repair();
  // The preview is a run of its own before anything is asked, and the repair proper is the third.
  // The confirmation and the save dialog both come between those two.
  EXPECT_EQ(runner.actions,
            (std::vector<std::string>{"Reading...", "Checking what to repair...", "Repairing..."}));

  ASSERT_EQ(desktop.messages.size(), 2u);
  const Message& confirmation = desktop.messages[0];
  EXPECT_EQ(confirmation.buttons, Message::Buttons::OkCancel);
  EXPECT_EQ(confirmation.icon, Message::Icon::Question);
  EXPECT_EQ(confirmation.title, "Confirm");
  for (const char* said : {"Read 4 records, kept 3", "Out of order, put in order from 2 ascending runs",
                           "Dropped, same minute as a record kept: 1 record (first: 2011-03-01 13:00:00)",
                           "Trailer rebuilt", "history.dat itself stays as it is"})
    EXPECT_NE(confirmation.text.find(said), std::string::npos) << said << " in\n" << confirmation.text;

  ASSERT_EQ(desktop.dialogs.size(), 1u);
  EXPECT_EQ(desktop.dialogs[0].fileName, "history-repaired.dat");
  EXPECT_EQ(desktop.dialogs[0].directory, testing::Utf8(folder.root()));
  EXPECT_EQ(desktop.dialogs[0].defaultExtension, "dat");

  const Message& report = desktop.messages[1];
  EXPECT_EQ(report.icon, Message::Icon::None);
  // `rfind` with position 0 tests for a prefix: the success comes first, and the account of what
  // was done follows it.
  EXPECT_EQ(report.text.rfind(messages::SuccessText(output), 0), 0u) << report.text;
  EXPECT_NE(report.text.find("Read 4 records, kept 3"), std::string::npos) << report.text;
  ReportOptions reading;
  // A fixed time, in 2033, well after the records of 2011. Whether they count as being in the
  // future then does not depend on the clock of the machine that runs the test.
  reading.nowUnixSeconds = 2'000'000'000;
  const HistoryReport repaired = ReadHistoryReport(output, reading);
  EXPECT_FALSE(repaired.HasProblems());
  EXPECT_EQ(repaired.recordCount, 3);
  EXPECT_EQ(ReadFile(source), before);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"history-repaired.dat", "history.dat"}));
}

// Cancel at the preview, at its question, in the save dialog or during the run: nothing written.
TEST_F(RepairStepTest, ACancelAnywhereWritesNothing) {
  MakeDamaged();
  const std::string output = folder.Path("history-repaired.dat");
  const std::string cancelled(kCancelledText);

  runner.during = [this] {
    if (runner.shown.action == "Checking what to repair...") runner.Cancel();
  };
  Repair();
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, cancelled);
  EXPECT_TRUE(desktop.dialogs.empty());

  // An empty function is skipped by the runner, so the cancel set up for the preview does not
  // reach the runs that follow.
  runner.during = nullptr;
  desktop.messageAnswers = {Answer::Cancel};
  Repair();
  EXPECT_EQ(desktop.messages.size(), 1u);  // the question alone
  EXPECT_TRUE(desktop.dialogs.empty());

  desktop.messageAnswers = {Answer::Ok};
  // An empty path is the desktop's way of saying the dialog was cancelled, the same as having no
  // answer queued.
  desktop.fileAnswers = {""};
  Repair();
  EXPECT_EQ(desktop.dialogs.size(), 1u);
  EXPECT_EQ(desktop.messages.size(), 1u);

  desktop.messageAnswers = {Answer::Ok};
  desktop.fileAnswers = {output};
  // Lets the reading and the preview finish and stops the repair itself, after the output has been
  // named. The folder is then compared as a whole, so a partial or temporary file left behind
  // would show up as well.
  runner.during = [this] {
    if (runner.shown.action == "Repairing...") runner.Cancel();
  };
  Repair();
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[1].text, cancelled);
  EXPECT_EQ(Entries(), std::vector<std::string>{"history.dat"});
}

// The source chosen as the output is refused at once, without the question about replacing it.
TEST_F(RepairStepTest, RefusesItsOwnSourceAsTheOutput) {
  const std::string source = MakeDamaged();
  const Bytes before = ReadFile(source);
  // Ok answers the preview. Yes is there only for a question about replacing that must not come;
  // if it did, the repair would be free to go on and the checks below would fail.
  desktop.messageAnswers = {Answer::Ok, Answer::Yes};
  desktop.fileAnswers = {source};
  Repair();
  ASSERT_EQ(desktop.messages.size(), 2u);
  const std::string& said = desktop.messages[1].text;
  const std::string refusal = std::string(messages::kRepairOverSource) + "\n" + source + ": the same file as the source";
  EXPECT_EQ(said.rfind(refusal, 0), 0u) << said;
  EXPECT_EQ(runner.actions.back(), "Checking what to repair...");  // no repair ran
  EXPECT_EQ(ReadFile(source), before);
  EXPECT_EQ(Entries(), std::vector<std::string>{"history.dat"});
}

// A source on read-only media: the preview does not depend on where the output goes, and the
// copy is written where the user chooses.
TEST_F(RepairStepTest, PreviewsASourceInAFolderThatCannotBeWritten) {
  // The machine's files, except that nothing can be written into `locked`.
  struct LockedFolder final : FileSystem {
    std::string locked;
    NativeFileSystem files;
    // Decides by the start of the path, so `locked` has to be spelled as the paths passed in are.
    // Both come from folder.Path here.
    bool InLocked(const std::string& path) const { return path.rfind(locked, 0) == 0; }
    std::unique_ptr<SourceFile> OpenSource(const std::string& path, Refusal* refusal) override {
      return files.OpenSource(path, refusal);
    }
    // Outside the folder the real files are used, so the repaired copy is truly written. Inside it
    // the call fails as a read-only disk would: no file is returned, and the reason is filled in
    // only if the caller gave a place for it.
    std::unique_ptr<ReplacementFile> CreateReplacement(const std::string& path, Refusal* refusal) override {
      if (!InLocked(path)) return files.CreateReplacement(path, refusal);
      if (refusal) *refusal = SystemRefusal(path, EROFS);
      return nullptr;
    }
    Refusal CheckReplacement(const std::string& path, std::int64_t size) override {
      return InLocked(path) ? SystemRefusal(path, EROFS) : files.CheckReplacement(path, size);
    }
    bool Exists(const std::string& path) override { return files.Exists(path); }
    bool SameFile(const std::string& a, const std::string& b) override { return files.SameFile(a, b); }
  } lockedFolder;
  std::filesystem::create_directory(testing::FsPath(folder.Path("media")));
  lockedFolder.locked = folder.Path("media");
  // A second set of steps over the fixture's view, desktop and runner, differing only in its
  // files. It is handed the address of `lockedFolder`, so that object is declared first and
  // outlives it.
  FormSteps lockedSteps{view, desktop, runner, &lockedFolder};
  const std::string source = folder.Path("media/history.dat");
  // Written directly and not through `lockedFolder`, which would refuse it. The two records are
  // out of order, so there is something to repair.
  WriteFile(source, testing::File36({Record36(Stamp(2011, 3, 1, 12, 5)), Record36(Stamp(2011, 3, 1, 12))}));
  desktop.fileAnswers = {source};
  lockedSteps.Button1Click();

  const std::string output = folder.Path("history-repaired.dat");
  desktop.messageAnswers = {Answer::Ok};
  desktop.fileAnswers = {output};
  desktop.detailsPresses = {DetailsAction::Repair};
  lockedSteps.SummaryClick(FormSteps::Source::First);
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[0].buttons, Message::Buttons::OkCancel) << desktop.messages[0].text;
  EXPECT_EQ(desktop.messages[1].text.rfind(messages::SuccessText(output), 0), 0u) << desktop.messages[1].text;
  // Both records are kept, as their times differ and only their order had to change.
  EXPECT_EQ(ReadHistoryReport(output, {}).recordCount, 2);
}

// Problems a repair does not change (records in the future) get its account, and no file.
TEST_F(RepairStepTest, SaysSoWhenThereIsNothingToRepair) {
  // The records are in order and five minutes apart, so their lying in the future is the one thing
  // left to report.
  const std::string future = folder.Path("future.dat");
  WriteFile(future, testing::File56({testing::Record56(testing::Date(2099, 3, 1, 12)),
                                     testing::Record56(testing::Date(2099, 3, 1, 12, 5))}));
  ChooseSource1(future);
  Repair();
  ASSERT_EQ(desktop.messages.size(), 1u);
  // A plain Ok, not the Ok and Cancel of the preview: there is nothing to agree to, so no save
  // dialog follows.
  EXPECT_EQ(desktop.messages[0].buttons, Message::Buttons::Ok);
  const std::string& said = desktop.messages[0].text;
  EXPECT_NE(said.find("Nothing to repair"), std::string::npos) << said;
  EXPECT_TRUE(desktop.dialogs.empty());
  EXPECT_EQ(Entries(), std::vector<std::string>{"future.dat"});
}

TEST_F(FormStepsTest, ClosingDuringARunAsksFirst) {
  EXPECT_TRUE(steps.CloseRequested());  // no run: no question
  EXPECT_TRUE(desktop.messages.empty());

  ChooseBothSources();
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    const std::string output = folder.Path(answer == Answer::No ? "kept.dat" : "cancelled.dat");
    desktop.messages.clear();
    // Starts as true so that the check for false below proves CloseRequested was really called
    // during the run.
    bool mayClose = true;
    // Plays a user who closes the window in the middle of a run: the request arrives while
    // IsRunning is true and the question is answered on the spot.
    runner.during = [&] {
      desktop.messageAnswers.push_back(answer);
      mayClose = steps.CloseRequested();
    };
    desktop.fileAnswers.push_back(output);
    steps.Button3Click();
    EXPECT_FALSE(mayClose);  // the window waits for the run either way
    ASSERT_FALSE(desktop.messages.empty());
    const Message& question = desktop.messages[0];
    EXPECT_EQ(question.text, "A file is being written. Cancel it and close the window?");
    EXPECT_EQ(question.buttons, Message::Buttons::YesNo);
    EXPECT_EQ(question.defaultButton, Answer::No);
    // After No the run goes on to its normal end, so its success follows the question and the
    // window has not been closed.
    if (answer == Answer::No) {
      EXPECT_EQ(view.closes, 0);
      ASSERT_EQ(desktop.messages.size(), 2u);
      EXPECT_EQ(desktop.messages[1].text, "SUCCESS: " + output + " has been created successfully!");
    } else {
      EXPECT_EQ(view.closes, 1);  // once the run has stopped, without a word about the cancel
      EXPECT_EQ(desktop.messages.size(), 1u);
      EXPECT_FALSE(std::filesystem::exists(testing::FsPath(output)));
    }
  }
}

TEST_F(FormStepsTest, TheProgramEndsAtOnceOrOnceTheRunHasStopped) {
  steps.TerminationRequested();
  EXPECT_EQ(view.quits, 1);
  steps.BitBtn1Click();
  EXPECT_EQ(view.quits, 2);

  const std::string output = ChooseBothSources();
  runner.during = [this] {
    steps.TerminationRequested();
    // Checked inside the run: the request is noted and the quit put off. It is carried out once
    // the run has ended, which is the step from 2 to 3 below.
    EXPECT_EQ(view.quits, 2);
  };
  desktop.fileAnswers.push_back(output);
  steps.Button3Click();
  EXPECT_EQ(view.quits, 3);
  // Unlike closing the window, ending the program asks nothing. The run is cancelled without a
  // message, and no output is left.
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_FALSE(std::filesystem::exists(testing::FsPath(output)));
}

TEST_F(FormStepsTest, TheLinkOpensOnlyAfterYes) {
  for (const Answer answer : {Answer::No, Answer::Cancel, Answer::Yes}) {
    desktop.messageAnswers.push_back(answer);
    steps.Label7Click();
  }
  ASSERT_EQ(desktop.messages.size(), 3u);
  const Message& question = desktop.messages[0];
  EXPECT_EQ(question.title, "Confirm");
  EXPECT_EQ(question.text,
            "Wollen Sie die Webseite " + std::string(kWebAddress) + " in ihrem Browser aufrufen?");
  EXPECT_EQ(question.icon, Message::Icon::Question);
  EXPECT_EQ(question.buttons, Message::Buttons::YesNoCancel);
  // Three questions but one address opened: No and Cancel both leave the browser alone.
  EXPECT_EQ(desktop.openedUrls, std::vector<std::string>{std::string(kWebAddress)});

  // The desktop still notes the address it was asked to open, even though opening fails. That
  // attempt counts in the total at the end of this test.
  desktop.browserOpens = false;
  desktop.messageAnswers.push_back(Answer::Yes);
  steps.Label7Click();
  EXPECT_EQ(desktop.messages.back().text,
            "No web browser could be opened for " + std::string(kWebAddress) + ".");

  view.captions[Control::Label7] = "file:///etc/passwd";
  desktop.messageAnswers.push_back(Answer::Yes);
  steps.Label7Click();
  // The first Yes and the failed attempt make two. The file address adds none although it was
  // answered with Yes, so the address is checked apart from the question.
  EXPECT_EQ(desktop.openedUrls.size(), 2u);
}

TEST(WebAddress, OnlyPlainWebAddressesGoToTheBrowser) {
  EXPECT_TRUE(IsWebAddress("https://orvandel.example.org"));
  EXPECT_TRUE(IsWebAddress("http://example.org/path?q=1"));
  // One case for each reason to refuse: nothing at all, a scheme without a host, schemes other
  // than http and https, a space in the host, and a user name before it.
  for (const char* address : {"", "https://", "file:///etc/passwd", "ftp://example.org", "https://a b.org",
                              "https://user@example.org", "javascript:alert(1)"}) {
    EXPECT_FALSE(IsWebAddress(address)) << address;
  }
}

struct YearCase {
  const char* typed;
  int year;
};

TEST(YearField, TypedTextIsPulledIntoTheRange) {
  // Numbers outside the range go to the nearer end, even one too long for a 64-bit integer, which
  // must give 2024 and not wrap round. Text that is no number gives the lower end, and spaces
  // around a year are ignored.
  const YearCase cases[] = {{"2010", 2010}, {"1999", 2000}, {"2100", 2024},  {"99999999999999999999", 2024},
                            {"", 2000},     {"abc", 2000},  {"-2010", 2000}, {" 2012 ", 2012}};
  for (const YearCase& each : cases)
    EXPECT_EQ(CorrectedYear(each.typed, 2000, 2024), each.year) << each.typed;
}

}  // namespace
}  // namespace orvandel::ui
