#pragma once
// The desktop's own dialogs and browser, as Qt offers them.

#include "PlatformServices.h"

namespace orvandel::ui {

class QtPlatformServices final : public PlatformServices {
 public:
  std::optional<QString> ChooseFile(QWidget* owner, const FileDialogOptions& options) override;
  QMessageBox::StandardButton ShowMessage(QWidget* owner, const MessageRequest& message) override;
  bool OpenUrl(const QUrl& url) override;
};

}  // namespace orvandel::ui
