// The icon resource read image by image through the layer's byte reader, which throws at its end.
#include "ui/forms/IconResource.h"

#include "ui/classes/Exception.h"
#include "ui/classes/Resources.h"
#include "ui/classes/Stream.h"

namespace ui {

std::vector<platform::IconImage> ReadIconResource() {
  std::vector<platform::IconImage> images;
  const auto data = FindResource("MAINICON");
  if (!data) return images;
  TByteReader reader(*data);
  while (!reader.AtEnd()) {
    platform::IconImage image;
    image.Width = reader.ReadInt32();
    image.Height = reader.ReadInt32();
    if (image.Width <= 0 || image.Height <= 0 || image.Width > 1024 || image.Height > 1024)
      throw EReadError("Invalid icon resource");
    image.Argb = reader.ReadBytes(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4);
    images.push_back(image);
  }
  return images;
}

}  // namespace ui
