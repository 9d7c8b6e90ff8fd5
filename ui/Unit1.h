#pragma once
// The program's one window: pick one or two history files and a year, then concatenate the files
// or extract the year into a new file. The paths live only in the captions of Label2 and Label4.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "FileDialog.h"
#include "LinkLabel.h"
#include "PlatformServices.h"
#include "YearSpinBox.h"

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // Builds the window as designed and prepares it (FormCreate). Dialogs, messages and the browser
  // go through `services`, which must outlive the window.
  explicit TForm1(orvandel::ui::PlatformServices& services, QWidget* parent = nullptr);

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

 public:
  // Enables the commands whose sources exist; runs after each file choice only.
  void UpdateButtons();

 private:
  using Operation = std::function<void(const QString& output, std::string& result)>;

  void CreateComponents();
  void ChooseSource(orvandel::ui::FileDialog& dialog, QLabel& pathLabel);
  void RunCommand(const QString& proposedName, const Operation& operation);
  QMessageBox::StandardButton Show(const orvandel::ui::MessageRequest& message);

  orvandel::ui::PlatformServices& services_;
};
