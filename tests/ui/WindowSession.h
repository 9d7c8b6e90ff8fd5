#pragma once
// One window on the screen with its scripted desktop, and a folder for its files.

#include <QTemporaryDir>
#include <QtTest>

#include "HistoryFixtures.h"
#include "ScriptedServices.h"
#include "Unit1.h"

namespace orvandel::test {

// Whether the window's font resolved to a face with the designed face's widths; only then must
// it show the design to the pixel. A test run that sets ORVANDEL_EXPECT_DESIGNED_FACE insists.
inline bool DesignedFaceInUse(const QWidget& form) {
  const QString family = QFontInfo(form.font()).family();
  return family == QStringLiteral("Liberation Sans") || family == QStringLiteral("Arimo");
}

inline void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

struct Session {
  ScriptedServices desktop;
  TForm1 form;
  QTemporaryDir folder;

  explicit Session(FileSystem* fileSystem = nullptr) : form(desktop, nullptr, fileSystem) {
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("the window did not become active");
  }

  QString Path(const QString& name) const { return folder.filePath(name); }

  QString MakeFile(const QString& name, const QByteArray& bytes) const {
    WriteFile(Path(name), bytes);
    return Path(name);
  }

  // A source is chosen once its summary line is whole: the pass over it has ended.
  void ChooseSource1(const QString& path) {
    desktop.fileAnswers.push_back(path);
    Click(form.Button1);
    SettleSummaries();
  }

  void ChooseSource2(const QString& path) {
    desktop.fileAnswers.push_back(path);
    Click(form.Button2);
    SettleSummaries();
  }

  void SettleSummaries() {
    if (!QTest::qWaitFor([this] { return !form.SummariesPending(); }, 10000)) qWarning("a summary pass never ended");
  }

  // Every name in the folder, hidden ones included: an unfinished output would show here.
  QStringList Entries() const {
    return QDir(folder.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  }
};

}  // namespace orvandel::test
