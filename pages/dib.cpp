#include "pages/dib.h"

#include <algorithm>
#include <cstdio>

#include "platform/files/paths.h"

namespace pages {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::size_t kSmallestInfoHeader = 16;
constexpr std::size_t kHeaderWithColoursUsed = 36;
constexpr std::size_t kReadPiece = 32768;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

std::uint16_t U16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
std::uint32_t U32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

bool Drawn(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

class File {
 public:
  explicit File(const char* path) : file_(path != nullptr ? std::fopen(path, "rb") : nullptr) {}
  ~File() {
    if (file_ != nullptr) std::fclose(file_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  [[nodiscard]] std::FILE* get() const { return file_; }

 private:
  std::FILE* file_;
};

}  // namespace

DibLayout DescribeDib(const DibBlock& dib) {
  DibLayout layout;
  if (dib.size() < 4) return layout;
  const std::uint8_t* body = dib.data();
  const std::uint32_t header_size = U32(body);
  if (header_size == kCoreHeaderSize) {
    if (dib.size() < kCoreHeaderSize) return layout;
    layout.core = true;
    layout.width = static_cast<std::int16_t>(U16(body + 4));
    layout.height = static_cast<std::int16_t>(U16(body + 6));
    layout.bits = U16(body + 10);
    layout.entry_size = 3;
    layout.colours = layout.bits <= 8 ? std::size_t{1} << layout.bits : 0;
  } else if (header_size >= kSmallestInfoHeader) {
    if (dib.size() < header_size) return layout;
    // Only the low 16 bits of width and height count, as signed values.
    layout.width = static_cast<std::int16_t>(U32(body + 4) & 0xFFFF);
    layout.height = static_cast<std::int16_t>(U32(body + 8) & 0xFFFF);
    layout.bits = U16(body + 14);
    layout.compression = header_size >= 20 ? U32(body + 16) : kUncompressed;
    layout.entry_size = 4;
    const std::uint32_t used = header_size >= kHeaderWithColoursUsed ? U32(body + 32) : 0;
    if (used != 0) {
      layout.colours = used;
    } else {
      layout.colours = layout.bits <= 8 ? std::size_t{1} << layout.bits : 0;
    }
  } else {
    return layout;
  }
  layout.table_offset = header_size;
  // 64-bit sums: a colours-used value near 2^32 must not wrap past the check.
  const std::uint64_t table_end = static_cast<std::uint64_t>(header_size) +
                                  static_cast<std::uint64_t>(layout.colours) * layout.entry_size;
  if (table_end > dib.size()) return layout;
  layout.valid = true;
  layout.pixel_offset = static_cast<std::size_t>(table_end);
  layout.top_down = layout.height < 0;
  if (layout.top_down) layout.height = -layout.height;
  layout.drawable = layout.width > 0 && layout.height > 0 && Drawn(layout.bits) && layout.compression == kUncompressed;
  if (layout.drawable) {
    layout.stride = ((static_cast<std::size_t>(layout.width) * layout.bits + 31) / 32) * 4;
    layout.rows_present = (dib.size() - layout.pixel_offset) / layout.stride;
    if (layout.rows_present > static_cast<std::size_t>(layout.height)) layout.rows_present = layout.height;
  }
  return layout;
}

std::size_t DeclaredDibFileSize(std::span<const std::uint8_t> header) {
  if (header.size() < kFileHeaderSize || header[0] != 'B' || header[1] != 'M') return 0;
  const std::uint32_t file_size = U32(header.data() + 2);
  // The body must at least hold the header's own size field.
  return file_size < kFileHeaderSize + 4 ? 0 : file_size;
}

DibBlock ParseDibFile(std::span<const std::uint8_t> file) {
  const std::size_t file_size = DeclaredDibFileSize(file);
  if (file_size == 0 || file.size() < file_size) return {};
  DibBlock body(file.begin() + kFileHeaderSize, file.begin() + static_cast<std::ptrdiff_t>(file_size));
  if (!DescribeDib(body).valid) return {};
  return body;
}

DibBlock ReadDibFile(const char* path) {
  // Only a regular file: opening a pipe named by a settings file would block the page.
  const long long real_size = platform::RegularFileSize(path);
  if (real_size < 0) return {};
  File file(path);
  if (file.get() == nullptr) return {};
  std::uint8_t header[kFileHeaderSize];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return {};
  const std::size_t file_size = DeclaredDibFileSize(header);
  // A declared size beyond the file's end would fail on reading; find out before allocating.
  if (file_size == 0 || static_cast<std::uint64_t>(real_size) < file_size) return {};
  std::vector<std::uint8_t> bytes(file_size);
  std::copy(std::begin(header), std::end(header), bytes.begin());
  for (std::size_t done = kFileHeaderSize; done < file_size;) {
    const std::size_t piece = std::min(kReadPiece, file_size - done);
    if (std::fread(bytes.data() + done, 1, piece, file.get()) != piece) return {};
    done += piece;
  }
  return ParseDibFile(bytes);
}

DibPalette CreateDibPalette(const DibBlock& dib) {
  const DibLayout layout = DescribeDib(dib);
  DibPalette palette;
  if (!layout.valid || layout.colours == 0) return palette;
  palette.reserve(layout.colours);
  for (std::size_t i = 0; i < layout.colours; ++i) {
    const std::uint8_t* entry = dib.data() + layout.table_offset + i * layout.entry_size;
    palette.push_back({entry[2], entry[1], entry[0]});
  }
  return palette;
}

RowBand PresentRows(const DibLayout& layout) {
  const int present = static_cast<int>(layout.rows_present);
  // Bottom-up files store the bottom row first, so a short file keeps the lower rows.
  return layout.top_down ? RowBand{0, present} : RowBand{layout.height - present, present};
}

platform::Image DibToImage(const DibBlock& dib, const DibLayout& layout, const platform::Rect& part) {
  platform::Image image(part.Width(), part.Height());
  const std::uint8_t* table = dib.data() + layout.table_offset;
  auto table_colour = [&](std::size_t index) -> platform::Colour {
    if (index >= layout.colours) return {};
    const std::uint8_t* entry = table + index * layout.entry_size;
    return {entry[2], entry[1], entry[0]};
  };
  for (int y = 0; y < image.height; ++y) {
    const int picture_row = part.top + y;
    const int stored_row = layout.top_down ? picture_row : layout.height - 1 - picture_row;
    const std::uint8_t* row = dib.data() + layout.pixel_offset + static_cast<std::size_t>(stored_row) * layout.stride;
    for (int x = 0; x < image.width; ++x) {
      const std::size_t column = static_cast<std::size_t>(part.left + x);
      platform::Colour colour;
      switch (layout.bits) {
        case 1:
          colour = table_colour((row[column / 8] >> (7 - column % 8)) & 1);
          break;
        case 4:
          colour = table_colour(column % 2 == 0 ? row[column / 2] >> 4 : row[column / 2] & 0x0F);
          break;
        case 8:
          colour = table_colour(row[column]);
          break;
        case 16: {
          // 5 bits each of red, green and blue, widened to 8 bits.
          const unsigned value = U16(row + column * 2);
          auto widen = [](unsigned five) { return static_cast<std::uint8_t>(five << 3 | five >> 2); };
          colour = {widen(value >> 10 & 0x1F), widen(value >> 5 & 0x1F), widen(value & 0x1F)};
          break;
        }
        case 24:
          colour = {row[column * 3 + 2], row[column * 3 + 1], row[column * 3]};
          break;
        case 32:
          colour = {row[column * 4 + 2], row[column * 4 + 1], row[column * 4]};
          break;
        default:
          break;
      }
      image.Set(x, y, colour);
    }
  }
  return image;
}

}  // namespace pages
