// Orvandel: the window for concatenating history files and extracting a year from them. The
// window is native on each platform: Qt on Linux, the platform's own controls on Windows.
#ifdef _WIN32

#include <windows.h>

#include "Unit1.h"
#include "core/time/UnixTime.h"
#include "Win32Services.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int showCommand) {
  // The modules are initialised before wWinMain: orvandel::LocalEpoch already holds the local
  // standard offset, fixed for the whole run.
  orvandel::ui::ChooseDesktopLanguage();
  orvandel::ui::Win32Services services;
  TForm1 Form1(services);
  services.SetOwner(Form1.Handle());
  ShowWindow(Form1.Handle(), showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(Form1.Handle(), &message)) continue;  // Tab, Enter and Space among the controls
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

#else

#include <QApplication>
#include <QIcon>
#include <csignal>

#include "QtPlatformServices.h"
#include "QtTranslation.h"
#include "TerminationSignals.h"
#include "Unit1.h"
#include "core/time/UnixTime.h"

namespace {

// The names under which desktops know the program: the class of its X11 window (the desktop
// entry's StartupWMClass), its Wayland application id (the desktop entry's name) and its icon,
// built in so that the window has it even when run from the build folder.
void IdentifyToTheDesktop() {
  QApplication::setApplicationName(QStringLiteral("Orvandel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Orvandel"));
  QIcon icon;
  for (const int size : {48, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/%1x%1/org.example.Orvandel.png").arg(size), QSize(size, size));
  }
  QApplication::setWindowIcon(icon);
}

}  // namespace

int main(int argc, char** argv) {
  // The modules are initialised before main: orvandel::LocalEpoch already holds the local
  // standard offset, fixed for the whole run.
  // Past a file size limit a write fails and is reported like a full disk, instead of ending
  // the program.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication application(argc, argv);
  IdentifyToTheDesktop();
  const std::unique_ptr<QTranslator> qtTexts = orvandel::ui::InstallQtTranslator(QLocale::system());
  const std::unique_ptr<QTranslator> ownTexts = orvandel::ui::InstallProgramTranslator(QLocale::system());

  orvandel::ui::QtPlatformServices services;
  TForm1 Form1(services);
  // A logout, a kill or Ctrl-C stops a run cleanly, leaving no unfinished file, and then quits.
  orvandel::ui::TerminationSignals termination;
  QObject::connect(&termination, &orvandel::ui::TerminationSignals::received, &Form1,
                   &TForm1::TerminationRequested);
  Form1.show();
  return application.exec();
}

#endif
