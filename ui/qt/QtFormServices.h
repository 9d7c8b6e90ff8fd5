#pragma once
// The window's steps' desktop, answered by a Qt PlatformServices on behalf of one window.

#include "FormServices.h"
#include "PlatformServices.h"

namespace orvandel::ui {

class QtFormServices final : public FormServices {
 public:
  QtFormServices(PlatformServices& services, QWidget& owner) : services_(services), owner_(owner) {}

  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  Answer ShowMessage(const Message& message) override;
  bool OpenUrl(const std::string& address) override;
  void ShowDetails(const Details& details, const DetailsHandler& act) override;
  // Over the dialog that asked for it (the details).
  void ShowWeather(const Weather& weather, const WeatherHandler& act) override;
  // Drawn with PicturePainter, as the details dialog shows it.
  bool CanMakePng() override;
  std::optional<std::vector<std::byte>> MakePng(const plot::Picture& picture) override;
  std::string ApplicationTitle() override;
  std::string ConfirmationTitle() override;

 private:
  PlatformServices& services_;
  QWidget& owner_;
};

}  // namespace orvandel::ui
