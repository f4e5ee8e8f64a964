// Writes the seed corpora of the fuzz targets: the program's real layout (as text and compiled),
// its real picture block, and small JPEGs of every kind the decoder meets, whole and damaged.
// The output is the same on every run, so a crash found from it can be reproduced anywhere.
//
//   make_seeds <project-source-dir> <output-dir>
//
// Output: <output-dir>/{layout,picture_data,jpeg_decode,layout_text}/ one file per seed, and
// <output-dir>/base/assets/picture.jpg, a small picture that layout texts name as their graphic.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tools/layout/LayoutText.h"
#include "ui/classes/LayoutData.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// How a seed picture is coded.
struct JpegKind {
  const char* name;
  int components = 3;                 // 1 grayscale, 3 colour, 4 CMYK
  int lumaH = 2, lumaV = 2;           // sampling of the first component (the others are 1 x 1)
  bool progressive = false;
  bool arithmetic = false;
  int restartRows = 0;                // a restart marker every this many MCU rows
  bool optimized = false;
};

// Odd sizes, so that partial MCUs at the right and bottom edges are decoded too.
constexpr int kWidth = 37;
constexpr int kHeight = 23;

uint8_t Sample(int x, int y, int c) { return static_cast<uint8_t>((x * 7 + y * 13 + c * 61 + (x ^ y) * 3) & 0xFF); }

Bytes EncodeJpeg(const JpegKind& kind) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = kind.components;
  cinfo.in_color_space = kind.components == 1 ? JCS_GRAYSCALE : kind.components == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  if (kind.components == 4) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  jpeg_set_quality(&cinfo, 85, TRUE);
  if (kind.components >= 3) {
    cinfo.comp_info[0].h_samp_factor = kind.lumaH;
    cinfo.comp_info[0].v_samp_factor = kind.lumaV;
  }
  if (kind.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = kind.arithmetic ? TRUE : FALSE;
  cinfo.optimize_coding = kind.optimized ? TRUE : FALSE;
  cinfo.restart_in_rows = kind.restartRows;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<std::size_t>(kWidth) * kind.components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < kind.components; ++c) row[static_cast<std::size_t>(x * kind.components + c)] = Sample(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Bytes jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

// The whole seed set of JPEGs by file name: every kind, then damaged copies of the baseline one.
std::vector<std::pair<std::string, Bytes>> SeedJpegs(const Bytes& picture) {
  const JpegKind kinds[] = {
      {"baseline-420"},
      {"baseline-444", 3, 1, 1},
      {"baseline-422", 3, 2, 1},
      {"baseline-440", 3, 1, 2},
      {"grayscale", 1, 1, 1},
      {"progressive-420", 3, 2, 2, true},
      {"progressive-grayscale", 1, 1, 1, true},
      {"restart-every-row", 3, 2, 2, false, false, 1},
      {"cmyk", 4, 1, 1},
      {"arithmetic", 3, 2, 2, false, true},
      {"arithmetic-progressive", 3, 2, 2, true, true},
      {"optimized-huffman", 3, 2, 2, false, false, 0, true},
  };
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const JpegKind& kind : kinds) seeds.emplace_back(kind.name, EncodeJpeg(kind));
  const Bytes& baseline = seeds.front().second;
  seeds.emplace_back("cut-short", Bytes(baseline.begin(), baseline.begin() + static_cast<long>(baseline.size() * 2 / 3)));
  seeds.emplace_back("no-eoi", Bytes(baseline.begin(), baseline.end() - 2));
  seeds.emplace_back("header-only", Bytes(baseline.begin(), baseline.begin() + static_cast<long>(baseline.size() / 3)));
  seeds.emplace_back("the-picture", picture);
  return seeds;
}

ui::TLayoutValue BinaryValue(Bytes bytes) {
  ui::TLayoutValue value;
  value.Type = ui::TLayoutValue::Kind::Binary;
  value.OwnedBytes = std::move(bytes);
  return value;
}

// The program's layout with its picture block replaced.
Bytes LayoutWithPictureBlock(ui::TLayoutObject root, const Bytes& block) {
  for (ui::TLayoutObject& child : root.Children)
    for (ui::TLayoutProperty& property : child.Properties)
      if (property.Name == "Picture.Data") property.Value = BinaryValue(block);
  return ui::EncodeLayout(root);
}

std::string ReadText(const fs::path& path) {
  const Bytes bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

void MakeSeeds(const fs::path& source, const fs::path& out) {
  const Bytes picture = ReadFile(source / "assets/picture.jpg");
  const auto jpegs = SeedJpegs(picture);
  const Bytes& small = jpegs.front().second;
  WriteFile(out / "base/assets/picture.jpg", small);

  for (const auto& [name, jpeg] : jpegs) {
    WriteFile(out / "jpeg_decode" / (name + ".jpg"), jpeg);
    WriteFile(out / "picture_data" / (name + ".bin"), layout::MakeGraphicBlock("TJPEGImage", jpeg));
  }
  WriteFile(out / "picture_data/other-tag-case.bin", layout::MakeGraphicBlock("TJpegImage", small));
  WriteFile(out / "picture_data/no-bytes.bin", layout::MakeGraphicBlock("TJPEGImage", {}));

  // The real layout text, and the same text naming the small picture, for the text compiler.
  const std::string text = ReadText(source / "app/Unit1.layout");
  WriteFile(out / "layout_text/Unit1.layout", Bytes(text.begin(), text.end()));
  const std::string everyKind =
      "# every kind of value, nested objects and a comment\n"
      "object Outer: TOuter\n"
      "  Text = 'it''s # not a comment'\n  Empty = ''\n  Negative = -2147483648\n  Big = 9223372036854775807\n"
      "  Flag = True\n  Off = False\n  Styles = [fsBold, fsItalic]\n  None = []\n  Kind = alClient\n"
      "  Font.Name = 'Tahoma'\n"
      "  object Inner: TInner\n    Picture.Data = graphic TJPEGImage file 'assets/picture.jpg'\n"
      "    object Innermost: TInner\n    end\n  end\n"
      "end\n";
  WriteFile(out / "layout_text/every-kind.layout", Bytes(everyKind.begin(), everyKind.end()));
  const ui::TLayoutObject real = layout::ParseLayoutFile(source / "app/Unit1.layout", source);
  WriteFile(out / "layout/Unit1.wvl", ui::EncodeLayout(real));
  for (const char* name : {"baseline-420", "progressive-420", "grayscale", "cut-short"}) {
    for (const auto& [seedName, jpeg] : jpegs)
      if (seedName == name)
        WriteFile(out / "layout" / (seedName + ".wvl"), LayoutWithPictureBlock(real, layout::MakeGraphicBlock("TJPEGImage", jpeg)));
  }
  WriteFile(out / "layout/no-picture.wvl", LayoutWithPictureBlock(real, layout::MakeGraphicBlock("TJPEGImage", {})));
  // Geometry at the ends of the range: the window opens with it clamped.
  ui::TLayoutObject extremes = real;
  for (ui::TLayoutProperty& property : extremes.Properties) {
    if (property.Name == "ClientWidth") property.Value.Integer = 2147483647;
    if (property.Name == "ClientHeight") property.Value.Integer = -2147483648;
    if (property.Name == "PixelsPerInch") property.Value.Integer = 1;
  }
  for (ui::TLayoutProperty& property : extremes.Children.front().Properties) {
    if (property.Name == "Left") property.Value.Integer = -2147483647;
    if (property.Name == "Width") property.Value.Integer = 2147483646;
    if (property.Name == "Align") property.Value.Text = "alNone";
  }
  WriteFile(out / "layout/extremes.wvl", LayoutWithPictureBlock(extremes, layout::MakeGraphicBlock("TJPEGImage", small)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_seeds <project-source-dir> <output-dir>\n");
    return 2;
  }
  try {
    MakeSeeds(argv[1], argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
