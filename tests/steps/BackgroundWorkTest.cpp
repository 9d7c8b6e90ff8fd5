// The worker both windows run their operations on, without a toolkit: a condition variable plays
// the GUI thread that `wake` brings back.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "BackgroundWork.h"
#include "core/Errors.h"

namespace orvandel::ui {
namespace {

// The GUI thread's side: counts wakes and waits for the end as a window's loop would.
struct GuiThread {
  std::mutex mutex;
  std::condition_variable woken;
  int wakes = 0;
  BackgroundWork work{[this] {
    const std::lock_guard lock(mutex);
    ++wakes;
    woken.notify_all();
  }};

  void ServeUntilFinished() {
    std::unique_lock lock(mutex);
    woken.wait(lock, [this] { return work.Finished(); });
  }
};

TEST(BackgroundWork, RunsOffTheCallingThreadAndWakesAtTheEnd) {
  GuiThread gui;
  std::thread::id ranOn;
  gui.work.Start([&](const OperationOptions&) { ranOn = std::this_thread::get_id(); }, {});
  EXPECT_TRUE(gui.work.IsRunning());
  gui.ServeUntilFinished();
  gui.work.Join();
  EXPECT_FALSE(gui.work.IsRunning());
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(gui.wakes, 1);
}

TEST(BackgroundWork, WakesOnlyWhenAThousandthChanges) {
  GuiThread gui;
  gui.work.Start(
      [](const OperationOptions& options) {
        for (std::int64_t done = 0; done <= 1'000'000; done += 100) options.progress(done, 1'000'000);
      },
      {});
  gui.ServeUntilFinished();
  gui.work.Join();
  EXPECT_EQ(gui.work.Permille(), 1000);
  EXPECT_EQ(gui.wakes, 1000 + 1);  // 1 to 1000, and the end; 0 is where it starts
}

TEST(BackgroundWork, HandsBackWhatTheWorkThrew) {
  GuiThread gui;
  gui.work.Start([](const OperationOptions&) { throw std::runtime_error("Disk full"); }, {});
  gui.ServeUntilFinished();
  EXPECT_THROW(
      try { gui.work.Join(); } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Disk full");
        throw;
      },
      std::runtime_error);
  // Handed back once: the next run starts clean.
  gui.work.Start([](const OperationOptions&) {}, {});
  gui.ServeUntilFinished();
  EXPECT_NO_THROW(gui.work.Join());
}

TEST(BackgroundWork, CancelReachesTheWorkAtItsNextCheck) {
  GuiThread gui;
  std::atomic<bool> started{false};
  gui.work.Start(
      [&](const OperationOptions& options) {
        started = true;
        while (!options.cancelled()) std::this_thread::yield();
        throw Cancelled();
      },
      {});
  while (!started) std::this_thread::yield();
  EXPECT_FALSE(gui.work.Finished());
  gui.work.Cancel();
  gui.ServeUntilFinished();
  EXPECT_THROW(gui.work.Join(), Cancelled);
  // A new run is not cancelled by the last one's request.
  bool cancelledAtStart = true;
  gui.work.Start([&](const OperationOptions& options) { cancelledAtStart = options.cancelled(); }, {});
  gui.ServeUntilFinished();
  gui.work.Join();
  EXPECT_FALSE(cancelledAtStart);
}

TEST(BackgroundWork, GoingAwayCancelsAndWaitsForTheWork) {
  std::atomic<bool> stopped{false};
  {
    BackgroundWork work([] {});
    work.Start(
        [&](const OperationOptions& options) {
          while (!options.cancelled()) std::this_thread::yield();
          stopped = true;
        },
        {});
  }
  EXPECT_TRUE(stopped);
}

}  // namespace
}  // namespace orvandel::ui
