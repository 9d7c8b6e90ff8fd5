#pragma once
// Everything the window's steps ask of the desktop: file dialogs, message boxes, the browser and
// the desktop's own titles. Each front end answers them with its toolkit; tests answer in the
// user's place. Texts are UTF-8.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DetailsSteps.h"
#include "WeatherSteps.h"

namespace orvandel::ui {

struct FileFilter {
  std::string name;
  std::string pattern;  // "*" stands for every file
};

struct FileChoice {
  enum class Mode { OpenExisting, Save };
  Mode mode = Mode::OpenExisting;
  std::vector<FileFilter> filters;  // the first one preselected; empty for none
  std::string defaultExtension;     // added to a chosen name that has none, without the dot
  std::string fileName;             // a full path, or a bare name that opens in the dialog's own folder
  std::string directory;            // where the dialog was confirmed last; empty at first
};

enum class Answer { None, Ok, Yes, No, Cancel };

struct Message {
  enum class Icon { None, Question, Warning, Error };
  // OkCancel: a step that goes on only on OK (Answer::Ok), and stops on Cancel or when the box is
  // closed (Answer::Cancel).
  enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
  Icon icon = Icon::None;
  std::string title;
  std::string text;
  Buttons buttons = Buttons::Ok;
  Answer defaultButton = Answer::None;  // None: the desktop's own choice
};

class FormServices {
 public:
  virtual ~FormServices() = default;
  // The confirmed full path, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseFile(const FileChoice& choice) = 0;
  // The button the user answered with (the escape button when the box is simply closed).
  virtual Answer ShowMessage(const Message& message) = 0;
  // Whether a browser could be started for the address.
  virtual bool OpenUrl(const std::string& address) = 0;
  // Shows a source's details in a dialog of the window's own, until the user closes it; each of
  // its buttons calls `act` with its action.
  using DetailsHandler = std::function<void(DetailsAction)>;
  virtual void ShowDetails(const Details& details, const DetailsHandler& act) = 0;
  // Shows a source's weather in a dialog of the window's own over its details, until the user
  // closes it; each of its buttons calls `act` with its action and the year shown.
  using WeatherHandler = std::function<void(WeatherAction, int year)>;
  virtual void ShowWeather(const Weather& weather, const WeatherHandler& act) = 0;
  // Whether this window draws pictures as PNG (MakePng). A window that cannot says no, and Save
  // Picture then offers SVG alone.
  virtual bool CanMakePng() { return false; }
  // The picture drawn by the window's own painter at its size (a pixel per unit), as the bytes
  // of a PNG file; nothing when it could not be drawn or encoded. Asked on the GUI thread, only
  // where CanMakePng() says yes.
  virtual std::optional<std::vector<std::byte>> MakePng(const plot::Picture& picture) {
    (void)picture;
    return std::nullopt;
  }
  // The title of the desktop's plain messages and error reports, and of its confirmations.
  virtual std::string ApplicationTitle() = 0;
  virtual std::string ConfirmationTitle() = 0;
};

}  // namespace orvandel::ui
