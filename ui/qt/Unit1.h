#pragma once
// The program's one window: pick one or two history files and a year, then concatenate the files
// or extract the year into a new file. The paths live only in the captions of Label2 and Label4.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CaptionFit.h"
#include "FileDialog.h"
#include "FormSteps.h"
#include "LinkLabel.h"
#include "PlatformServices.h"
#include "QtFormServices.h"
#include "QtOperationRunner.h"
#include "SourceSummary.h"
#include "SummaryPass.h"
#include "YearSpinBox.h"

// Draws the controls and forwards their events to the shared handler steps (FormSteps).
class TForm1 : public QWidget, private orvandel::ui::FormView {
  Q_OBJECT

 public:
  // Builds the window as designed and prepares it (FormCreate). Dialogs, messages and the browser
  // go through `services`, which must outlive the window; the operations reach files through
  // `fileSystem` (the machine's own when empty).
  explicit TForm1(orvandel::ui::PlatformServices& services, QWidget* parent = nullptr,
                  orvandel::FileSystem* fileSystem = nullptr);

  // The components, in their design order; each one's object name is its member name.
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* Button1;
  QLabel* Label3;
  QPushButton* Button2;
  QLabel* Label4;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* BitBtn1;
  orvandel::ui::FileDialog* OpenDialog1;
  orvandel::ui::FileDialog* OpenDialog2;
  orvandel::ui::FileDialog* SaveDialog1;
  orvandel::ui::YearSpinBox* SpinEdit1;
  QLabel* Label6;
  QLabel* Label5;
  orvandel::ui::LinkLabel* Label7;
  // Added to the design: the line under each source, a link to its details.
  orvandel::ui::SourceSummary* SourceSummary1;
  orvandel::ui::SourceSummary* SourceSummary2;
  // The days of source 1's summary, beside its line: the line itself has room for little more
  // than the kind and count.
  QLabel* SourceDays1;

 public slots:
  void FormCreate();
  void BitBtn1Click();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Label7Click();
  void Button4Click();
  // The program is asked to end (a termination signal): a run under way is cancelled first, and
  // the program quits once it has stopped.
  void TerminationRequested();

 public:
  // Enables the commands whose sources exist; runs after each file choice only.
  void UpdateButtons();
  bool IsRunning() const { return steps_.IsRunning(); }
  // A pass over a chosen source is still reading, or its line is still to be shown.
  bool SummariesPending() const { return pass1_.IsRunning() || pass2_.IsRunning(); }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateComponents();
  void FitToCaptions();
  void FitSummaries();
  // A source's summary line; source 1's days go beside its line, and its path stops before them.
  void ShowSummaryLine(orvandel::ui::FormSteps::Source source, const std::string& line);
  void FitDays();
  void FitPathBeforeDays();
  // Shows the lines whose passes have ended.
  void ShowPassedSummaries();
  std::optional<orvandel::ui::FormSteps::Source> DropTarget(QPoint position) const;
  QRect RowArea(const QLabel& caption, const QPushButton& button, const QLabel& pathLabel) const;
  QWidget* ControlWidget(orvandel::ui::Control control) const;

  // What the steps see of the window.
  std::string Caption(orvandel::ui::Control control) const override;
  void ShowPath(orvandel::ui::Control label, const std::string& path) override;
  void SetEnabled(orvandel::ui::Control button, bool enabled) override;
  int Year() override;
  void SetYearRange(int minimum, int maximum) override;
  void SetYear(int year) override;
  void CloseWindow() override;
  void QuitProgram() override;

  orvandel::ui::QtFormServices services_;
  orvandel::ui::QtOperationRunner runner_;
  orvandel::ui::FormSteps steps_;
  std::vector<orvandel::ui::DesignedPlace> designedPlaces_;
  orvandel::FileSystem* fileSystem_;
  std::string days1_;  // SourceDays1's whole text, before fitting
  // Last: they stop and wait for their threads before anything those reach is gone.
  orvandel::ui::SummaryPass pass1_;
  orvandel::ui::SummaryPass pass2_;
};
