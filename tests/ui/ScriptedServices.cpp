/*
 * Records each dialog and message before answering it, then takes answers from the front of the
 * test's queues, so they must be queued in the order the window asks.
 */
#include "ScriptedServices.h"

namespace orvandel::test {

std::optional<QString> ScriptedServices::ChooseFile(QWidget* /*owner*/,
                                                    const ui::FileDialogOptions& options) {
  fileDialogs.push_back(options);
  if (fileAnswers.empty()) return std::nullopt;
  const QString answer = fileAnswers.front();
  fileAnswers.pop_front();
  if (answer.isEmpty()) return std::nullopt;
  return answer;
}

QMessageBox::StandardButton ScriptedServices::ShowMessage(QWidget* /*owner*/,
                                                          const ui::MessageRequest& message) {
  messages.push_back(message);
  // Returns before the queue is touched, so a plain notice never uses up an answer meant for a
  // later question.
  if (message.buttons == QMessageBox::Ok) return QMessageBox::Ok;
  if (messageAnswers.empty()) return QMessageBox::Cancel;
  const QMessageBox::StandardButton answer = messageAnswers.front();
  messageAnswers.pop_front();
  return answer;
}

}  // namespace orvandel::test
