// layoutc <input.layout> <base-dir> <output.cpp> <symbol>
// Compiles a layout text into a C++ source holding its binary form, for linking into the program.
// Graphic file paths in the text are taken from <base-dir>. The output is replaced only once it
// is complete, so a failed run never leaves a half-written source behind for the next build.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/layout/LayoutSource.h"
#include "tools/layout/LayoutText.h"
#include "ui/classes/LayoutData.h"

namespace {

void WriteFileAtomically(const std::filesystem::path& path, const std::string& contents) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: layoutc <input.layout> <base-dir> <output.cpp> <symbol>\n";
    return 2;
  }
  try {
    const std::string symbol = argv[4];
    if (!layout::IsValidSymbol(symbol)) throw std::invalid_argument("'" + symbol + "' is not a C++ name");
    ui::TLayoutObject root = layout::ParseLayoutFile(argv[1], argv[2]);
    std::vector<uint8_t> encoded = ui::EncodeLayout(root);
    WriteFileAtomically(argv[3], layout::MakeLayoutSource(encoded, symbol));
  } catch (const std::exception& error) {
    std::cerr << "layoutc: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
