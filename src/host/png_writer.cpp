#include "host/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {
namespace {

struct PngFile {
    std::FILE* fp = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string pending;  // removed unless the picture took its place
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (fp) std::fclose(fp);
        if (!pending.empty()) std::remove(pending.c_str());
    }
};

bool Fail(std::string* error, const std::string& path) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
}

// The written picture onto the disk and into the place of the old one in one rename, so the
// file is at every instant the old picture or the new one.
bool PutInPlace(PngFile& f, const std::string& path, std::string* error) {
    if (std::fflush(f.fp) != 0 || ::fsync(fileno(f.fp)) != 0) return Fail(error, path);
    const int closed = std::fclose(f.fp);
    f.fp = nullptr;
    if (closed != 0 || std::rename(f.pending.c_str(), path.c_str()) != 0) {
        return Fail(error, path);
    }
    f.pending.clear();
    return true;
}

// Each pixel's index into the palette of the picture's colours, in the order met; false when
// there are more than 256 of them.
bool Indexed(const uint32_t* rgb, std::vector<png_byte>& pixels, std::vector<png_color>& palette) {
    std::vector<uint32_t> colours;
    uint32_t last = 0;
    png_byte last_index = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t c = rgb[i] & 0xFFFFFF;
        if (colours.empty() || c != last) {
            size_t k = 0;
            while (k < colours.size() && colours[k] != c) ++k;
            if (k == colours.size()) {
                if (k == 256) return false;
                colours.push_back(c);
            }
            last = c;
            last_index = static_cast<png_byte>(k);
        }
        pixels[i] = last_index;
    }
    for (uint32_t c : colours) {
        palette.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                           static_cast<png_byte>(c)});
    }
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height,
              std::string* error) {
    PngFile f;
    const std::string pending = path + "#new#.$$$";
    f.fp = std::fopen(pending.c_str(), "wb");
    if (f.fp) f.pending = pending;
    if (!f.fp) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (f.png) f.info = png_create_info_struct(f.png);
    if (!f.png || !f.info) {
        if (error) *error = path + ": out of memory";
        return false;
    }
    // The screen has a few colours: one byte a pixel through a palette is a third of the data
    // to compress. A picture of more than 256 colours goes as RGB.
    std::vector<png_color> palette;
    std::vector<png_byte> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool indexed = Indexed(rgb, pixels, palette);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    // libpng reports its failures by longjmp; nothing with a destructor lives past this point
    // but what PngFile, the palette and the rows already hold.
    if (setjmp(png_jmpbuf(f.png))) {
        if (error) *error = path + ": writing the PNG failed";
        return false;
    }
    png_init_io(f.png, f.fp);
    png_set_IHDR(f.png, f.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(f.png, f.info, palette.data(), static_cast<int>(palette.size()));
    // Pictures of lines and text compress well at zlib's fastest level, without filters.
    png_set_compression_level(f.png, 1);
    png_set_filter(f.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(f.png, f.info);
    for (int y = 0; y < height; ++y) {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(width);
        if (indexed) {
            png_write_row(f.png, pixels.data() + first);
            continue;
        }
        const uint32_t* src = rgb + first;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(f.png, row.data());
    }
    png_write_end(f.png, nullptr);
    return PutInPlace(f, path, error);
}

}  // namespace host
