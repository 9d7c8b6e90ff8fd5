#pragma once
// Owners for GDI objects: each is deleted when its owner goes, and a selection into a device
// context is undone when its guard goes, so no pen, brush or font outlives its use.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace orvandel::ui {

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

class SelectedObject {
 public:
  SelectedObject(HDC context, HGDIOBJ object) : context_(context), previous_(SelectObject(context, object)) {}
  ~SelectedObject() { SelectObject(context_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC context_;
  HGDIOBJ previous_;
};

}  // namespace orvandel::ui
