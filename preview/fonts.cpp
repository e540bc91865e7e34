#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "preview/detail.h"

namespace vokri::preview {

namespace {

// Debian's xfonts-base: jiskan24 (JIS X 0208, 24 x 24) and 12x24rk (JIS X
// 0201, 12 x 24), the dot matrices of a 24-pin printer's own character set.
constexpr const char* kDefaultDir = "/usr/share/fonts/X11/misc";
constexpr const char* kAnkFile = "12x24rk.pcf.gz";
constexpr const char* kKanjiFile = "jiskan24.pcf.gz";

}  // namespace

struct Fonts::Face {
  std::vector<uint8_t> bytes;  // the whole file, unpacked; FreeType reads from it
  FT_Face face = nullptr;
  int ascent = 0;
  int height = 0;
  std::unordered_map<uint32_t, Glyph> cache;  // nullptr stands for width 0
};

namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

std::unique_ptr<Fonts::Face> open_face(const std::string& path, Reporter& reporter);

}  // namespace

Fonts::Fonts(const std::string& dir, Reporter& reporter) {
  std::string base = dir.empty() ? kDefaultDir : dir;
  ank_ = open_face(base + "/" + kAnkFile, reporter);
  kanji_ = open_face(base + "/" + kKanjiFile, reporter);
}

Fonts::~Fonts() {
  for (Face* f : {ank_.get(), kanji_.get()})
    if (f && f->face) FT_Done_Face(f->face);
}

const Glyph* Fonts::ank(uint8_t code) { return lookup(ank_.get(), code); }
const Glyph* Fonts::kanji(uint16_t jis) { return lookup(kanji_.get(), jis); }

namespace {

// The glyph's bitmap placed in the font's cell of `height` rows.
Glyph cell_glyph(const FT_GlyphSlot slot, int ascent, int height) {
  Glyph glyph;
  glyph.width = static_cast<int>(slot->advance.x >> 6);
  glyph.rows.assign(static_cast<size_t>(height), 0);
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned r = 0; r < bm.rows; ++r) {
    int row = ascent - slot->bitmap_top + static_cast<int>(r);
    if (row < 0 || row >= height) continue;
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      int x = slot->bitmap_left + static_cast<int>(c);
      if (x < 0 || x >= glyph.width || !((src[c / 8] >> (7 - c % 8)) & 1)) continue;
      glyph.rows[static_cast<size_t>(row)] |= 1u << (glyph.width - 1 - x);
    }
  }
  return glyph;
}

// FreeType reads a packed font through a stream that unpacks it afresh
// from the start for each glyph looked up behind the last one, so a stream
// of many kanji took seconds: the font is unpacked into memory once (zlib
// reads a file that is not packed as it is).
constexpr size_t kMaxFontBytes = 1 << 24;

// Returns why the file can't be read, or "".
std::string read_unpacked(const std::string& path, std::vector<uint8_t>& bytes) {
  errno = 0;
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return std::strerror(errno ? errno : ENOMEM);
  std::string error;
  for (char block[1 << 16]; error.empty();) {
    errno = 0;
    int got = gzread(file, block, sizeof block);
    if (got < 0) {
      int code = 0;
      const char* message = gzerror(file, &code);
      error = code == Z_ERRNO ? std::strerror(errno ? errno : EIO) : message;
    } else if (bytes.size() + static_cast<size_t>(got) > kMaxFontBytes) {
      error = "larger than any font of the printers";
    } else if (got == 0) {
      break;
    } else {
      bytes.insert(bytes.end(), block, block + got);
    }
  }
  gzclose(file);
  return error;
}

std::unique_ptr<Fonts::Face> open_face(const std::string& path, Reporter& reporter) {
  auto result = std::make_unique<Fonts::Face>();
  FT_Face face = nullptr;
  std::string error = library() ? read_unpacked(path, result->bytes) : "FreeType did not start";
  if (error.empty() &&
      FT_New_Memory_Face(library(), result->bytes.data(),
                         static_cast<FT_Long>(result->bytes.size()), 0, &face) != 0)
    error = "not a font FreeType reads";
  if (!error.empty()) {
    reporter.note("can't read the font " + path + " (" + error + "); its characters stay blank");
    return nullptr;
  }
  if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
  // Bitmap fonts of a legacy registry have one charmap, in the font's own
  // codes: JIS X 0208 row and cell, or the JIS X 0201 byte.
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  result->face = face;
  result->ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  result->height = result->ascent - static_cast<int>(face->size->metrics.descender >> 6);
  return result;
}

}  // namespace

const Glyph* Fonts::lookup(Face* face, uint32_t code) {
  if (!face) return nullptr;
  auto it = face->cache.find(code);
  if (it == face->cache.end()) {
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face->face, code);
    if (index != 0 && FT_Load_Glyph(face->face, index, FT_LOAD_MONOCHROME | FT_LOAD_RENDER) == 0 &&
        face->face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
      glyph = cell_glyph(face->face->glyph, face->ascent, face->height);
    it = face->cache.emplace(code, std::move(glyph)).first;
  }
  return it->second.width > 0 ? &it->second : nullptr;
}

}  // namespace vokri::preview
