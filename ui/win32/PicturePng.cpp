#include "PicturePng.h"

#include <windows.h>
// After windows.h, which they need.
#include <objidl.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "GdiObjects.h"
#include "GdiPicturePainter.h"

namespace orvandel::ui {
namespace {

using Microsoft::WRL::ComPtr;

constexpr int kBytesPerPixel = 4;  // 32-bit BGR, the fourth byte unused
// Far beyond any calendar; it keeps a broken picture from asking for gigabytes.
constexpr std::int64_t kMostPixels = std::int64_t{1} << 27;

// COM on this thread for as long as it lives. Where COM is already up in another mode, WIC
// works all the same and ending it is not ours to do.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};

struct DcDeleter {
  void operator()(HDC context) const { DeleteDC(context); }
};
using MemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;

// The picture drawn top-down into 32-bit pixels, `width` by `height`.
std::optional<std::vector<std::uint8_t>> Drawn(const plot::Picture& picture, double scale, int width,
                                               int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, as WIC reads rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const MemoryDc context(CreateCompatibleDC(nullptr));
  if (!bitmap || !bits || !context) return std::nullopt;
  {
    const SelectedObject selected(context.get(), bitmap.get());
    PaintPicture(context.get(), picture, {0, 0}, scale, TextSmoothing::ForAnImage);
    GdiFlush();  // GDI may batch; the pixels must be there before they are read
  }
  const auto* first = static_cast<const std::uint8_t*>(bits);
  return std::vector<std::uint8_t>(first, first + static_cast<std::size_t>(width) * height * kBytesPerPixel);
}

std::optional<std::vector<std::byte>> StreamBytes(IStream* stream) {
  STATSTG about{};
  HGLOBAL memory = nullptr;
  if (FAILED(stream->Stat(&about, STATFLAG_NONAME)) || FAILED(GetHGlobalFromStream(stream, &memory)))
    return std::nullopt;
  const void* start = GlobalLock(memory);
  if (!start) return std::nullopt;
  std::vector<std::byte> bytes(static_cast<std::size_t>(about.cbSize.QuadPart));
  std::memcpy(bytes.data(), start, bytes.size());
  GlobalUnlock(memory);
  return bytes;
}

std::optional<std::vector<std::byte>> EncodedPng(std::vector<std::uint8_t>& pixels, int width, int height) {
  const ComApartment com;
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmap> source;
  ComPtr<IStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  const UINT stride = static_cast<UINT>(width) * kBytesPerPixel;
  // The encoder may pick another format than the one asked for; WriteSource converts to it.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  const bool encoded =
      SUCCEEDED(
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory))) &&
      SUCCEEDED(factory->CreateBitmapFromMemory(static_cast<UINT>(width), static_cast<UINT>(height),
                                                GUID_WICPixelFormat32bppBGR, stride,
                                                static_cast<UINT>(pixels.size()), pixels.data(), &source)) &&
      SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) &&
      SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
      SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
      SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
      SUCCEEDED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
      SUCCEEDED(frame->SetPixelFormat(&format)) && SUCCEEDED(frame->WriteSource(source.Get(), nullptr)) &&
      SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  if (!encoded) return std::nullopt;
  return StreamBytes(stream.Get());
}

}  // namespace

std::optional<std::vector<std::byte>> PictureAsPng(const plot::Picture& picture, double scale) {
  const double width = std::ceil(picture.width * scale), height = std::ceil(picture.height * scale);
  if (!(width >= 1 && height >= 1) || width * height > static_cast<double>(kMostPixels)) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> pixels =
      Drawn(picture, scale, static_cast<int>(width), static_cast<int>(height));
  if (!pixels) return std::nullopt;
  return EncodedPng(*pixels, static_cast<int>(width), static_cast<int>(height));
}

}  // namespace orvandel::ui
