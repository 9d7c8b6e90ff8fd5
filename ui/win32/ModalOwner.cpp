#include "ModalOwner.h"

namespace orvandel::ui {
namespace {

struct OwnedSearch {
  HWND owner;
  HWND found = nullptr;
};

BOOL CALLBACK FindEnabledOwned(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedSearch*>(parameter);
  if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window) || !IsWindowEnabled(window))
    return TRUE;
  search->found = window;
  return FALSE;
}

// No chain of our dialogs is deeper than this; it only guards against an owner loop.
constexpr int kDeepestChain = 16;

}  // namespace

HWND ModalTop(HWND window) {
  for (int depth = 0; window && !IsWindowEnabled(window) && depth < kDeepestChain; ++depth) {
    OwnedSearch search{window};
    EnumThreadWindows(GetCurrentThreadId(), &FindEnabledOwned, reinterpret_cast<LPARAM>(&search));
    if (!search.found) break;
    window = search.found;
  }
  return window;
}

}  // namespace orvandel::ui
