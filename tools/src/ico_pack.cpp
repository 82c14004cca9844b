// Build-time packer of the executable's icon file: square 8-bit RGBA PNG images go into one .ico,
// each stored as PNG as it stands (32 bits a pixel), in the order given.
//
//   tq-ico-pack <out.ico> <image.png>...
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t read_be32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

void put_le16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put_le32(Bytes& out, std::uint32_t v) {
  put_le16(out, v & 0xffff);
  put_le16(out, v >> 16);
}

// The side of a square 8-bit RGBA PNG between 1 and 256 pixels, or 0 with a reason on stderr.
std::uint32_t png_side(const Bytes& png, const std::string& name) {
  // Signature, then the IHDR chunk: length 13, "IHDR", width, height, bit depth, colour type.
  if (png.size() < 33 || !std::equal(png_signature.begin(), png_signature.end(), png.begin()) ||
      read_be32(png, 8) != 13 || std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
    std::cerr << "tq-ico-pack: " << name << " is not a PNG image\n";
    return 0;
  }
  const std::uint32_t width = read_be32(png, 16);
  const std::uint32_t height = read_be32(png, 20);
  if (width != height || width == 0 || width > 256 || png[24] != 8 || png[25] != 6) {
    std::cerr << "tq-ico-pack: " << name << " must be a square 8-bit RGBA image of at most 256 pixels\n";
    return 0;
  }
  return width;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: tq-ico-pack <out.ico> <image.png>...\n";
    return 2;
  }
  std::vector<Bytes> images;
  std::vector<std::uint32_t> sides;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::uint32_t side = png_side(png, argv[i]);
    if (side == 0) return 1;
    images.push_back(std::move(png));
    sides.push_back(side);
  }

  // ICONDIR (reserved, type 1 = icon, count), one 16-byte ICONDIRENTRY per image, then the images.
  Bytes out;
  put_le16(out, 0);
  put_le16(out, 1);
  put_le16(out, static_cast<std::uint32_t>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto side_byte = static_cast<std::uint8_t>(sides[i] == 256 ? 0 : sides[i]);  // 0 means 256
    out.push_back(side_byte);
    out.push_back(side_byte);
    out.push_back(0);  // no palette
    out.push_back(0);  // reserved
    put_le16(out, 1);   // planes
    put_le16(out, 32);  // bits a pixel
    put_le32(out, static_cast<std::uint32_t>(images[i].size()));
    put_le32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& png : images) out.insert(out.end(), png.begin(), png.end());

  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return file ? 0 : 1;
}
