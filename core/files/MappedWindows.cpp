#include "core/files/MappedWindows.h"

#ifdef __linux__
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#endif

namespace orvandel {

#ifdef __linux__
namespace {

// A window the bus error handler knows of. The handler may run on any thread at any moment, so a
// window is published with its length before its address, and taken back before it is unmapped.
struct LiveWindow {
  std::atomic<bool> claimed{false};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::size_t> length{0};
  std::atomic<bool> lost{false};
};

// Each reader keeps one window at a time: a few dozen cover every source a run reads at once.
constexpr std::size_t kMostWindows = 64;
LiveWindow liveWindows[kMostWindows];
struct sigaction earlierHandler {};
std::uintptr_t pageBytes = 4096;

// Passes a fault that is none of ours on as if our handler were not there. Where the earlier
// disposition was the default (or to ignore, which the system does not do for a fault), it is put
// back and the fault, met again on return, ends the program as it would have.
void PassOn(int signal, siginfo_t* info, void* context) {
  if (earlierHandler.sa_flags & SA_SIGINFO) {
    earlierHandler.sa_sigaction(signal, info, context);
    return;
  }
  if (earlierHandler.sa_handler == SIG_DFL || earlierHandler.sa_handler == SIG_IGN) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
    return;
  }
  earlierHandler.sa_handler(signal);
}

// Only system calls and lock-free atomics: nothing here may allocate or lock.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (LiveWindow& window : liveWindows) {
    const std::uintptr_t begin = window.begin.load(std::memory_order_acquire);
    if (begin == 0 || address < begin) continue;
    const std::size_t length = window.length.load(std::memory_order_relaxed);
    if (address - begin >= length) continue;
    const std::uintptr_t page = address & ~(pageBytes - 1);
    void* const zeros = mmap(reinterpret_cast<void*>(page), begin + length - page, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    window.lost.store(true, std::memory_order_release);
    return;
  }
  PassOn(signal, info, context);
}

void InstallHandlerOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    struct sigaction ours {};
    ours.sa_sigaction = OnBusError;
    ours.sa_flags = SA_SIGINFO;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGBUS, &ours, &earlierHandler);
  });
}

LiveWindow* ClaimWindow() {
  for (LiveWindow& window : liveWindows) {
    bool expected = false;
    if (window.claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) return &window;
  }
  return nullptr;
}

// A claimed slot, given back however the mapping ends.
class WindowSlot {
 public:
  explicit WindowSlot(LiveWindow* window) : window_(window) {}
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;
  ~WindowSlot() {
    if (!window_) return;
    window_->begin.store(0, std::memory_order_release);
    window_->claimed.store(false, std::memory_order_release);
  }
  explicit operator bool() const { return window_ != nullptr; }
  void Publish(void* base, std::size_t length) {
    window_->lost.store(false, std::memory_order_relaxed);
    window_->length.store(length, std::memory_order_relaxed);
    window_->begin.store(reinterpret_cast<std::uintptr_t>(base), std::memory_order_release);
  }
  bool Lost() const { return window_->lost.load(std::memory_order_acquire); }

 private:
  LiveWindow* window_;
};

// The mapping of one window, known to the handler while it lives.
class LinuxMappedWindow final : public MappedWindow {
 public:
  // Empty (Mapped() false) when every slot is taken or the system refuses the mapping.
  LinuxMappedWindow(int fd, std::int64_t offset, std::size_t length)
      : slot_(ClaimWindow()), skipped_(static_cast<std::size_t>(offset % static_cast<std::int64_t>(pageBytes))) {
    if (!slot_) return;
    mapped_ = skipped_ + length;
    // Not populated up front, nor advised: the pages come in a few dozen at a time as they are
    // first read, which measured as fast as either.
    base_ = mmap(nullptr, mapped_, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(offset - static_cast<std::int64_t>(skipped_)));
    if (base_ == MAP_FAILED) return;
    slot_.Publish(base_, mapped_);
  }
  LinuxMappedWindow(const LinuxMappedWindow&) = delete;
  LinuxMappedWindow& operator=(const LinuxMappedWindow&) = delete;
  ~LinuxMappedWindow() override {
    if (!Mapped()) return;
    // Unknown to the handler first, then gone; the slot is given back after both.
    slot_.Publish(nullptr, 0);
    munmap(base_, mapped_);
  }

  bool Mapped() const { return base_ != MAP_FAILED; }
  std::span<const std::byte> Bytes() const override {
    return {static_cast<const std::byte*>(base_) + skipped_, mapped_ - skipped_};
  }
  bool LostBytes() const override { return slot_.Lost(); }

 private:
  WindowSlot slot_;
  std::size_t skipped_;
  std::size_t mapped_ = 0;
  void* base_ = MAP_FAILED;
};

}  // namespace

std::unique_ptr<MappedWindow> MapFileWindow(int fd, std::int64_t offset, std::size_t length) {
  InstallHandlerOnce();
  auto window = std::make_unique<LinuxMappedWindow>(fd, offset, length);
  if (!window->Mapped()) return nullptr;
  return window;
}

#else

std::unique_ptr<MappedWindow> MapFileWindow(int fd, std::int64_t offset, std::size_t length) {
  (void)fd;
  (void)offset;
  (void)length;
  return nullptr;
}

#endif

}  // namespace orvandel
