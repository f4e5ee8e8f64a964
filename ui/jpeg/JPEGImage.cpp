#include "ui/jpeg/JPEGImage.h"

#include <string>

#include "ui/classes/Exception.h"
#include "ui/classes/Resources.h"
#include "ui/graphics/Canvas.h"
#include "ui/graphics/Picture.h"
#include "ui/jpeg/JpegCodec.h"

namespace ui {
namespace {

[[noreturn]] void ThrowJpegError(int code) { throw EJPEG("JPEG error #" + std::to_string(code)); }

jpeg::DecodeOptions OptionsFor(const TJPEGSettings& settings) {
  jpeg::DecodeOptions options;
  options.ScaleDenominator = 1u << static_cast<unsigned>(settings.Scale);
  const bool bestQuality = settings.Performance == jpBestQuality;
  options.DctMethod = bestQuality ? JDCT_FLOAT : JDCT_IFAST;
  options.FancyUpsampling = bestQuality;
  options.BlockSmoothing = settings.Smoothing;
  return options;
}

// Makes the kind known to stored pictures before main runs.
[[maybe_unused]] const bool kRegistered =
    TPicture::RegisterGraphicClass("TJPEGImage", [] { return std::make_unique<TJPEGImage>(); });

}  // namespace

void TJPEGImage::ReadData(TByteReader& reader) {
  const int32_t length = reader.ReadInt32();
  if (length < 0) throw EReadError("JPEG data length " + std::to_string(length) + " is negative");
  if (static_cast<std::size_t>(length) > reader.Remaining())
    throw EReadError("JPEG data length " + std::to_string(length) + " runs past the " +
                     std::to_string(reader.Remaining()) + " bytes present");
  const auto data = reader.ReadBytes(static_cast<std::size_t>(length));
  // The program's own picture is in its read-only data for good: viewed there, it is not a
  // quarter of a megabyte more on the heap. Any other bytes are copied, their source may go.
  std::vector<uint8_t> owned;
  if (!IsResourceData(data)) owned.assign(data.begin(), data.end());
  const std::span<const uint8_t> bytes = owned.empty() ? data : std::span<const uint8_t>(owned);

  jpeg::HeaderInfo header;
  if (!bytes.empty()) {
    if (const int code = jpeg::ReadHeader(bytes.data(), bytes.size(), &header)) ThrowJpegError(code);
  }
  ownedBytes_ = std::move(owned);  // a vector's move keeps its block, so `bytes` stays valid
  bytes_ = bytes;
  width_ = header.Width;
  height_ = header.Height;
  grayscale_ = header.Grayscale;
  multipleScans_ = header.MultipleScans;
  decoded_.reset();
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (!decoded_) Decode();
  canvas.StretchDraw(rect, *decoded_);
}

// The bitmap is kept before decoding starts, so a decode that fails is never tried again: later
// draws show what it left.
void TJPEGImage::Decode() {
  decoded_ = std::make_unique<TBitmap>();
  const jpeg::DecodeOptions options = OptionsFor(settings_);
  if (const int code = jpeg::DecodeToBitmap(bytes_.data(), bytes_.size(), &options, decoded_.get()))
    ThrowJpegError(code);
}

}  // namespace ui
