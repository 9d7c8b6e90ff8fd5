#pragma once
// The desktop as a test plays it: every dialog and message is recorded, and answered from the
// answers the test queued. A dialog nobody answered is cancelled, so the test sees it went wrong.

#include <deque>
#include <vector>

#include "PlatformServices.h"

namespace orvandel::test {

class ScriptedServices final : public ui::PlatformServices {
 public:
  std::deque<QString> fileAnswers;  // an empty one: the user cancels
  std::deque<QMessageBox::StandardButton> messageAnswers;

  std::vector<ui::FileDialogOptions> fileDialogs;
  std::vector<ui::MessageRequest> messages;
  std::vector<QUrl> openedUrls;

  std::optional<QString> ChooseFile(QWidget* owner, const ui::FileDialogOptions& options) override;
  // A box with only OK needs no queued answer.
  QMessageBox::StandardButton ShowMessage(QWidget* owner, const ui::MessageRequest& message) override;
  bool browserOpens = true;  // false: as if no browser were installed
  bool OpenUrl(const QUrl& url) override {
    openedUrls.push_back(url);
    return browserOpens;
  }
};

}  // namespace orvandel::test
