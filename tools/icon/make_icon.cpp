// Draws the program's icon and writes the committed copies: assets/icon/wheelview-<N>.png for each
// size and assets/wheelview.ico. Run by hand (the `regenerate_icon` target) after changing the
// drawing; the normal build only reads what it wrote.
#include <exception>
#include <filesystem>
#include <iostream>
#include <vector>

#include "tools/icon/IcoFile.h"
#include "tools/icon/IconDrawing.h"
#include "tools/icon/IconSizes.h"
#include "tools/icon/PngFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_icon <assets directory>\n";
    return 2;
  }
  try {
    const std::filesystem::path assets = argv[1];
    std::filesystem::create_directories(assets / "icon");
    std::vector<icon::RgbaImage> images;
    for (int size : icon::kIconSizes) {
      images.push_back(icon::DrawIcon(size));
      icon::WriteBytes(assets / "icon" / icon::IconPngName(size), icon::EncodePng(images.back()));
    }
    icon::WriteBytes(assets / "wheelview.ico", icon::EncodeIco(images));
  } catch (const std::exception& error) {
    std::cerr << "make_icon: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
