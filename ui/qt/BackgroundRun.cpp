#include "BackgroundRun.h"

#include <QEventLoop>

namespace orvandel::ui {

BackgroundRun::BackgroundRun(QObject* parent)
    : QObject(parent),
      work_([this] { QMetaObject::invokeMethod(this, &BackgroundRun::ShowNews, Qt::QueuedConnection); }) {}

void BackgroundRun::ShowNews() {
  emit progressed(work_.Permille());
  if (work_.Finished()) emit finished();
}

void BackgroundRun::Run(const Work& work, OperationOptions options) {
  QEventLoop loop;
  const QMetaObject::Connection quit = connect(this, &BackgroundRun::finished, &loop, &QEventLoop::quit);
  work_.Start(work, std::move(options));
  // A quit of the whole application ends this loop too, and any later one at once (exec returns
  // -1): then the program is going down, so the run stops as if cancelled and is waited for.
  while (!work_.Finished()) {
    if (loop.exec() != 0 && !work_.Finished()) {
      work_.Cancel();
      break;
    }
  }
  disconnect(quit);
  work_.Join();
}

}  // namespace orvandel::ui
