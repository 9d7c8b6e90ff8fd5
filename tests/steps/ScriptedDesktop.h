#pragma once
// The desktop as a test plays it for the window's steps: every dialog and message is recorded,
// and answered from the answers the test queued.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "FormServices.h"

#include <utility>

namespace orvandel::test {

using ui::Answer;
using ui::FileChoice;
using ui::Message;

// Answers from queues; a dialog or question nobody answered is cancelled.
struct ScriptedDesktop final : ui::FormServices {
  std::deque<std::string> fileAnswers;  // an empty one: the user cancels
  std::deque<Answer> messageAnswers;
  std::vector<FileChoice> dialogs;
  std::vector<Message> messages;
  std::vector<std::string> openedUrls;
  std::vector<ui::Details> details;
  bool browserOpens = true;

  std::optional<std::string> ChooseFile(const FileChoice& choice) override {
    dialogs.push_back(choice);
    if (fileAnswers.empty()) return std::nullopt;
    std::string answer = std::move(fileAnswers.front());
    fileAnswers.pop_front();
    if (answer.empty()) return std::nullopt;
    return answer;
  }
  Answer ShowMessage(const Message& message) override {
    messages.push_back(message);
    if (message.buttons == Message::Buttons::Ok) return Answer::Ok;
    if (messageAnswers.empty()) return Answer::Cancel;
    const Answer answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
  }
  bool OpenUrl(const std::string& address) override {
    openedUrls.push_back(address);
    return browserOpens;
  }
  // The buttons pressed, in order, while the dialog is shown.
  std::vector<ui::DetailsAction> detailsPresses;
  void ShowDetails(const ui::Details& shown, const DetailsHandler& act) override {
    details.push_back(shown);
    for (ui::DetailsAction action : std::exchange(detailsPresses, {})) act(action);
  }
  // The weather dialogs shown, and the buttons pressed in the next one with the year shown.
  std::vector<ui::Weather> weathers;
  std::vector<std::pair<ui::WeatherAction, int>> weatherPresses;
  void ShowWeather(const ui::Weather& shown, const WeatherHandler& act) override {
    weathers.push_back(shown);
    for (const auto& [action, year] : std::exchange(weatherPresses, {})) act(action, year);
  }
  // A window that draws PNG hands back these bytes, so a test sees which kind was written.
  bool makesPng = false;
  std::vector<std::byte> png{std::byte{0x89}, std::byte{'P'}, std::byte{'N'}, std::byte{'G'}};
  bool CanMakePng() override { return makesPng; }
  std::optional<std::vector<std::byte>> MakePng(const plot::Picture&) override {
    if (!makesPng) return std::nullopt;
    return png;
  }
  std::string ApplicationTitle() override { return "Orvandel"; }
  std::string ConfirmationTitle() override { return "Confirm"; }
};

}  // namespace orvandel::test
