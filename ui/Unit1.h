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

#include "BackgroundRun.h"
#include "CaptionFit.h"
#include "FileDialog.h"
#include "LinkLabel.h"
#include "OperationOptions.h"
#include "PlatformServices.h"
#include "YearSpinBox.h"

class TForm1 : public QWidget {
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
  bool IsRunning() const { return run_->IsRunning(); }

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Reads what the operation needs from the controls, on the GUI thread, and returns the work
  // for the run's thread, which touches no control.
  using Operation =
      std::function<orvandel::ui::BackgroundRun::Work(const QString& output, std::string& result)>;
  // What follows the end of a run when the user asked to leave during it.
  enum class Leaving { No, CloseWindow, QuitProgram };
  struct SourceRow {
    orvandel::ui::FileDialog* dialog;
    QLabel* pathLabel;
  };

  void CreateComponents();
  void FitToCaptions();
  void ChooseSource(orvandel::ui::FileDialog& dialog, QLabel& pathLabel);
  void TakeSource(orvandel::ui::FileDialog& dialog, QLabel& pathLabel, const QString& path);
  std::optional<SourceRow> DropTarget(QPoint position) const;
  QRect RowArea(const QLabel& caption, const QPushButton& button, const QLabel& pathLabel) const;
  void RunCommand(const QString& proposedName, const Operation& operation);
  std::optional<orvandel::ui::MessageRequest> RunOperation(const QString& output, bool replaceExisting,
                                                           const Operation& operation);
  QMessageBox::StandardButton Show(const orvandel::ui::MessageRequest& message);

  orvandel::ui::PlatformServices& services_;
  orvandel::FileSystem* fileSystem_;
  orvandel::ui::BackgroundRun* run_;
  Leaving leaving_ = Leaving::No;
  std::vector<orvandel::ui::DesignedPlace> designedPlaces_;
};
