// Save Picture's PNG on Windows: a file any PNG reader opens, of the picture's size, showing the
// picture's shapes.
#include <windows.h>
// After windows.h, which they need.
#include <gtest/gtest.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <array>
#include <cstdint>

#include "HandMadePicture.h"
#include "PicturePng.h"

namespace {

using Microsoft::WRL::ComPtr;

std::uint32_t BigEndian32(const std::vector<std::byte>& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes.at(at + i));
  return value;
}

// The hand-made picture on a light background, so that the background shows apart from white.
orvandel::plot::Picture HandMadePicture() { return orvandel::testing::HandMadePicture({250, 250, 240}); }

struct Decoded {
  UINT width = 0, height = 0;
  std::vector<std::uint8_t> bgra;  // 4 bytes a pixel, rows top-down
  std::array<std::uint8_t, 3> At(UINT x, UINT y) const {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {bgra[at + 2], bgra[at + 1], bgra[at]};  // red, green, blue
  }
};

// Read back by the system's PNG decoder, as any program opening the file would.
Decoded Decode(const std::vector<std::byte>& png) {
  EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  Decoded decoded;
  {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    ComPtr<IWICBitmapSource> pixels;
    auto* data = reinterpret_cast<BYTE*>(const_cast<std::byte*>(png.data()));
    const bool read = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_PPV_ARGS(&factory))) &&
                      SUCCEEDED(factory->CreateStream(&stream)) &&
                      SUCCEEDED(stream->InitializeFromMemory(data, static_cast<DWORD>(png.size()))) &&
                      SUCCEEDED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                                 WICDecodeMetadataCacheOnDemand, &decoder)) &&
                      SUCCEEDED(decoder->GetFrame(0, &frame)) &&
                      SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGRA, frame.Get(), &pixels)) &&
                      SUCCEEDED(pixels->GetSize(&decoded.width, &decoded.height));
    EXPECT_TRUE(read);
    if (read) {
      decoded.bgra.resize(static_cast<std::size_t>(decoded.width) * decoded.height * 4);
      EXPECT_TRUE(SUCCEEDED(pixels->CopyPixels(nullptr, decoded.width * 4,
                                               static_cast<UINT>(decoded.bgra.size()), decoded.bgra.data())));
    }
  }
  CoUninitialize();
  return decoded;
}

TEST(PicturePng, IsAPngOfThePicturesSizeShowingItsShapes) {
  for (const double scale : {1.0, 2.0}) {
    const std::optional<std::vector<std::byte>> png = orvandel::ui::PictureAsPng(HandMadePicture(), scale);
    ASSERT_TRUE(png) << scale;
    // The signature and the header's size, read as the format lays them out.
    constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GT(png->size(), 24u);
    for (std::size_t i = 0; i < kSignature.size(); ++i)
      EXPECT_EQ(std::to_integer<std::uint8_t>((*png)[i]), kSignature[i]);
    EXPECT_EQ(BigEndian32(*png, 12), 0x49484452u);  // "IHDR"
    EXPECT_EQ(BigEndian32(*png, 16), static_cast<std::uint32_t>(120 * scale));
    EXPECT_EQ(BigEndian32(*png, 20), static_cast<std::uint32_t>(60 * scale));

    const Decoded decoded = Decode(*png);
    ASSERT_EQ(decoded.width, static_cast<UINT>(120 * scale));
    ASSERT_EQ(decoded.height, static_cast<UINT>(60 * scale));
    const auto at = [&](int x, int y) {
      return decoded.At(static_cast<UINT>(x * scale), static_cast<UINT>(y * scale));
    };
    using Rgb = std::array<std::uint8_t, 3>;
    EXPECT_EQ(at(20, 16), (Rgb{200, 0, 0})) << scale;       // the tile
    EXPECT_EQ(at(10, 10), (Rgb{0, 0, 200})) << scale;       // its outline
    EXPECT_EQ(at(40, 15), (Rgb{0, 160, 0})) << scale;       // the line
    EXPECT_EQ(at(110, 33), (Rgb{250, 200, 0})) << scale;    // the triangle
    EXPECT_EQ(at(100, 50), (Rgb{120, 0, 160})) << scale;    // the polyline
    EXPECT_EQ(at(100, 10), (Rgb{250, 250, 240})) << scale;  // the background, to the edge
    EXPECT_EQ(at(119, 59), (Rgb{250, 250, 240})) << scale;
    int dark = 0;  // the word
    for (int y = 38; y < 52; ++y) {
      for (int x = 45; x < 75; ++x) dark += at(x, y)[0] < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 10) << scale;
  }
}

TEST(PicturePng, APictureWithNothingToDrawGivesNoFile) {
  orvandel::plot::Picture empty;
  EXPECT_FALSE(orvandel::ui::PictureAsPng(empty));
  orvandel::plot::Picture huge = HandMadePicture();
  huge.width = huge.height = 1e6;
  EXPECT_FALSE(orvandel::ui::PictureAsPng(huge));
}

}  // namespace
