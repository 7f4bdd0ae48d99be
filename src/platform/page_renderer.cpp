#include "platform/page_renderer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/dos_file.h"

namespace pc {

namespace {

constexpr double kFontSize = 11.5;
constexpr double kBaseline = 9.2;
constexpr double kLineWidth = 1.2;  // a single box line
constexpr double kDoubleGap = 1.8;  // a double line's strokes lie this far either side
// The header line's baseline lies this far above the grid, within a band this deep.
constexpr double kHeaderRise = 4, kHeaderBand = 14;

constexpr char kFontFamily[] = "DejaVu Sans Mono";
// Debian's fonts-dejavu-core; without it the system's monospaced font is asked for by name.
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// The printer's font, loaded once from its file and kept for the rest of the run: cairo holds
// on to a face it has drawn with, so it is never released while cairo might use it.
cairo_font_face_t* LoadPrinterFont() {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) {
        // Only the failure path gives the library back: the face belongs to it and would go with
        // it.
        FT_Done_FreeType(library);
        return nullptr;
    }
    return cairo_ft_font_face_create_for_ft_face(face, 0);
}

void SelectPrinterFont(cairo_t* cr) {
    // Loaded at the first call. A failed load is remembered as well, so the fallback below then
    // serves the whole run.
    static cairo_font_face_t* const font = LoadPrinterFont();
    if (font) {
        cairo_set_font_face(cr, font);
    } else {
        cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    }
}

// The 7-bit Yugoslav letters in place of the ASCII characters that carry them.
constexpr std::array<std::pair<char, const char*>, 10> kNationalLetters = {{{'[', "Š"},
                                                                            {'\\', "Đ"},
                                                                            {']', "Ć"},
                                                                            {'^', "Č"},
                                                                            {'@', "Ž"},
                                                                            {'{', "š"},
                                                                            {'|', "đ"},
                                                                            {'}', "ć"},
                                                                            {'~', "č"},
                                                                            {'`', "ž"}}};

// Code page 437 from 80h, as text; B0h..DFh are drawn, not printed as glyphs.
constexpr std::array<const char*, 128> kCp437High = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ",
    "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ",
    "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕",
    "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦",
    "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐",
    "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±",
    "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", ""};

using Arms = BoxArms;
constexpr uint8_t kFirstBoxPiece = 0xB3, kLastBoxPiece = 0xDA;
// Indexed by byte - B3h, each entry in the order north, east, south, west. C9h is entry 22, {0, 2,
// 2, 0}: double arms to the east and south, a top left corner.
constexpr std::array<Arms, kLastBoxPiece - kFirstBoxPiece + 1> kBoxArms = {{
    {1, 0, 1, 0}, {1, 0, 1, 1}, {1, 0, 1, 2}, {2, 0, 2, 1}, {0, 0, 2, 1},  // B3..B7
    {0, 0, 1, 2}, {2, 0, 2, 2}, {2, 0, 2, 0}, {0, 0, 2, 2}, {2, 0, 0, 2},  // B8..BC
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 0, 1, 1}, {1, 1, 0, 0}, {1, 1, 0, 1},  // BD..C1
    {0, 1, 1, 1}, {1, 1, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {1, 2, 1, 0},  // C2..C6
    {2, 1, 2, 0}, {2, 2, 0, 0}, {0, 2, 2, 0}, {2, 2, 0, 2}, {0, 2, 2, 2},  // C7..CB
    {2, 2, 2, 0}, {0, 2, 0, 2}, {2, 2, 2, 2}, {1, 2, 0, 2}, {2, 1, 0, 1},  // CC..D0
    {0, 2, 1, 2}, {0, 1, 2, 1}, {2, 1, 0, 0}, {1, 2, 0, 0}, {0, 2, 1, 0},  // D1..D5
    {0, 1, 2, 0}, {2, 1, 2, 1}, {1, 2, 1, 2}, {1, 0, 0, 1}, {0, 1, 1, 0},  // D6..DA
}};

// Only adds to the current path; nothing shows until DrawBoxPiece() strokes it.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
}

// One arm from the cell's centre (cx, cy) to its edge in direction (dx, dy). A single arm
// stops at the nearer stroke of a double line crossing it; the two strokes of a double arm
// turn into the strokes of the arms beside them, so that corners and tees close.
void DrawArm(cairo_t* cr, double cx, double cy, int dx, int dy, double reach, uint8_t weight,
             uint8_t side_left, uint8_t side_right, bool crossed_by_double) {
    const double ex = cx + dx * reach, ey = cy + dy * reach;
    const double half = kLineWidth / 2;
    if (weight == 1) {
        // back is how far the line runs past the centre. Uncrossed it is 0.6, half a line width,
        // so that two single arms meeting at a right angle fill their corner. Crossed by a double
        // line it is -1.2: the arm stops short, at the inner edge of the nearer stroke, and the
        // gap stays white.
        const double back = crossed_by_double ? -kDoubleGap + half : half;
        Line(cr, ex, ey, cx - dx * back, cy - dy * back);
        return;
    }
    // The strokes lie either side of the axis; px, py is the perpendicular to the left.
    const int px = dy, py = -dx;
    // s = 1 is the stroke on the left, s = -1 the one on the right; each looks only at the arm on
    // its own side.
    for (const int s : {-1, 1}) {
        const uint8_t side = s < 0 ? side_right : side_left;
        // Again the distance past the centre: -1.2 beside a double arm, 0.6 beside a single one,
        // 2.4 beside none. For the east arm of C9h the north side is empty, so the upper stroke
        // runs 2.4 points past the centre to form the outer corner; the south side is double, so
        // the lower stroke stops 1.2 points short and forms the inner one.
        const double end = side == 2 ? -kDoubleGap + half : side == 1 ? half : kDoubleGap + half;
        const double ox = s * px * kDoubleGap, oy = s * py * kDoubleGap;
        Line(cr, ex + ox, ey + oy, cx - dx * end + ox, cy - dy * end + oy);
    }
}

// x, y is the top left corner of the cell. Each arm reaches the cell's edge, which is what makes
// pieces in neighbouring cells join.
void DrawBoxPiece(cairo_t* cr, double x, double y, const Arms& a) {
    const double cx = x + kCellWidth / 2, cy = y + kCellHeight / 2;
    // One double arm is enough for the whole axis to count as double for the arms that cross it.
    const bool vertical_double = a.n == 2 || a.s == 2;
    const bool horizontal_double = a.e == 2 || a.w == 2;
    // Left and right of an arm, seen looking out along it.
    if (a.n) DrawArm(cr, cx, cy, 0, -1, kCellHeight / 2, a.n, a.w, a.e, horizontal_double);
    if (a.s) DrawArm(cr, cx, cy, 0, 1, kCellHeight / 2, a.s, a.e, a.w, horizontal_double);
    if (a.e) DrawArm(cr, cx, cy, 1, 0, kCellWidth / 2, a.e, a.n, a.s, vertical_double);
    if (a.w) DrawArm(cr, cx, cy, -1, 0, kCellWidth / 2, a.w, a.s, a.n, vertical_double);
    // All arms are stroked as one path, so places where they overlap are painted once.
    cairo_stroke(cr);
}

void DrawShade(cairo_t* cr, double x, double y, double darkness) {
    // The translucent colour must not outlive this cell; the text and lines after it rely on the
    // black set by paint().
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, darkness);
    cairo_rectangle(cr, x, y, kCellWidth, kCellHeight);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawBlock(cairo_t* cr, double x, double y, uint8_t b) {
    // DBh matches none of the tests below and keeps the full cell. In the halving lines the offset
    // is taken before the size is halved: DCh starts 6 points down and is 6 points high.
    double bx = x, by = y, w = kCellWidth, h = kCellHeight;
    if (b == 0xDC) by += h / 2, h /= 2;  // lower half
    if (b == 0xDD) w /= 2;               // left half
    if (b == 0xDE) bx += w / 2, w /= 2;  // right half
    if (b == 0xDF) h /= 2;               // upper half
    cairo_rectangle(cr, bx, by, w, h);
    cairo_fill(cr);
}

class PagePainter {
public:
    explicit PagePainter(cairo_t* cr) : cr_(cr) {
        SelectPrinterFont(cr);
        cairo_set_font_size(cr, kFontSize);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, "M", &ext);
        // Half of what the advance leaves free centres a glyph in its cell. It is measured, not
        // fixed, because the fallback font may have another width; the font and size have to be
        // set before.
        indent_ = (kCellWidth - ext.x_advance) / 2;
        cairo_set_line_width(cr, kLineWidth);
        // Butt caps end a line exactly at its coordinates. The end points worked out in DrawArm()
        // depend on that.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    }

    void paint(const PrintedPage& page, const SheetLayout& at, const PageHeader& header) {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_set_source_rgb(cr_, 0, 0, 0);
        write_header(at, header);
        cairo_save(cr_);
        cairo_translate(cr_, at.grid_left, at.grid_top);
        cairo_scale(cr_, at.scale, at.scale);
        for (int line = 0; line < kPrinterLines; ++line) {
            for (int col = 0; col < kPrinterColumns; ++col) {
                put(page.at(col, line), col * kCellWidth, line * kCellHeight);
            }
        }
        cairo_restore(cr_);
    }

private:
    // Name at the grid's left edge, time over its middle, page number at its right edge.
    void write_header(const SheetLayout& at, const PageHeader& header) {
        cairo_save(cr_);
        cairo_set_font_size(cr_, kHeaderFontSize);
        const double width = kGridWidth * at.scale;
        const std::pair<const std::string*, double> parts[] = {
            {&header.name, 0}, {&header.time, 0.5}, {&header.page, 1}};
        for (const auto& [text, align] : parts) {
            cairo_text_extents_t ext;
            cairo_text_extents(cr_, text->c_str(), &ext);
            cairo_move_to(cr_, at.grid_left + (width - ext.x_advance) * align, at.header_baseline);
            cairo_show_text(cr_, text->c_str());
        }
        cairo_restore(cr_);
    }

    void put(uint8_t b, double x, double y) {
        // The three ranges together cover B0h..DFh, so those bytes do not get as far as the font.
        if (b >= kFirstBoxPiece && b <= kLastBoxPiece) {
            DrawBoxPiece(cr_, x, y, kBoxArms[b - kFirstBoxPiece]);
        } else if (b >= 0xB0 && b <= 0xB2) {
            // B0h gives 0.25, B1h 0.5 and B2h 0.75.
            DrawShade(cr_, x, y, 0.25 * (b - 0xAF));
        } else if (b >= 0xDB && b <= 0xDF) {
            DrawBlock(cr_, x, y, b);
        } else {
            const std::string text = PrinterCharText(b);
            if (text.empty()) return;
            cairo_move_to(cr_, x + indent_, y + kBaseline);
            cairo_show_text(cr_, text.c_str());
        }
    }
    cairo_t* cr_;
    double indent_ = 0;
};

// One deleter with an overload for each cairo type, so it can serve both pointers below.
struct CairoDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using Context = std::unique_ptr<cairo_t, CairoDeleter>;

// The pending file forced onto the disk and renamed over the target.
bool CommitPending(const std::string& pending, const std::string& target, std::string* error) {
    // Opened again just to have a descriptor for fsync, as cairo wrote the file by name and kept
    // its own.
    const int fd = ::open(pending.c_str(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // The sync comes before the rename, so that the target's name is not given to data still on
    // its way to the disk. The rename replaces an older file in one step; if either fails, that
    // older file stays and the pending one is removed.
    if (synced && ::rename(pending.c_str(), target.c_str()) == 0) return true;
    ::unlink(pending.c_str());
    *error = "cannot write " + target;
    return false;
}

// True means the pending file is already removed and *error is set, so a caller has only to return
// false.
bool Failed(cairo_status_t status, const std::string& pending, const std::string& target,
            std::string* error) {
    if (status == CAIRO_STATUS_SUCCESS) return false;
    ::unlink(pending.c_str());
    *error = "cannot write " + target + ": " + cairo_status_to_string(status);
    return true;
}

}  // namespace

std::optional<BoxArms> BoxPieceArms(uint8_t byte) {
    if (byte < kFirstBoxPiece || byte > kLastBoxPiece) return std::nullopt;
    return kBoxArms[byte - kFirstBoxPiece];
}

std::string PrinterCharText(uint8_t byte) {
    if (byte > 0x20 && byte < 0x7F) {
        // The national letters take precedence over plain ASCII: 5Bh gives Š, not a bracket, while
        // 41h is not in the table and stays A.
        for (const auto& [ascii, letter] : kNationalLetters) {
            if (byte == static_cast<uint8_t>(ascii)) return letter;
        }
        return std::string(1, static_cast<char>(byte));
    }
    if (byte >= 0x80) return kCp437High[byte - 0x80];
    return "";
}

// The grid at the printer's own pitch is 8 x 11 inches: on letter it would touch the top and
// bottom edges, on A4 leave 0.13 inch at the sides, and a printer prints neither. So it is
// scaled down evenly, its cells keeping their shape, to fit inside 0.4 inch margins under the
// header line, and the two are centred on the sheet; a sheet large enough keeps the pitch.
SheetLayout LayOutSheet(const Paper& paper) {
    const double room_width = paper.width - 2 * kSheetMargin;
    const double room_height = paper.height - 2 * kSheetMargin - kHeaderBand;
    const double scale =
        std::max(0.0, std::min({1.0, room_width / kGridWidth, room_height / kGridHeight}));
    SheetLayout at;
    at.scale = scale;
    at.grid_left = (paper.width - kGridWidth * scale) / 2;
    at.grid_top = (paper.height - kGridHeight * scale - kHeaderBand) / 2 + kHeaderBand;
    at.header_baseline = at.grid_top - kHeaderRise;
    return at;
}

PixelSize PngPageSize(const Paper& paper) {
    constexpr double kDotsPerPoint = kPngDotsPerInch / 72.0;
    return {static_cast<int>(std::lround(paper.width * kDotsPerPoint)),
            static_cast<int>(std::lround(paper.height * kDotsPerPoint))};
}

PageHeader MakePageHeader(const PrintJob& job, size_t page, size_t pages) {
    PageHeader h;
    // The name in the printer's letters: its bytes are not text the font could take as such.
    for (const char c : job.name) {
        const std::string letter = PrinterCharText(static_cast<uint8_t>(c));
        h.name += letter.empty() ? " " : letter;
    }
    std::tm local{};
    char stamp[32] = "";
    if (localtime_r(&job.printed, &local)) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M", &local);
    }
    h.time = stamp;
    h.page = "page " + std::to_string(page) + " of " + std::to_string(pages);
    return h;
}

bool WritePagesPdf(const std::vector<PrintedPage>& pages, const Paper& paper, const PrintJob& job,
                   const std::string& path, std::string* error) {
    const std::string pending = PendingName(path);
    Surface surface(cairo_pdf_surface_create(pending.c_str(), paper.width, paper.height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "plcdesk");
    {
        Context cr(cairo_create(surface.get()));
        PagePainter painter(cr.get());
        const SheetLayout at = LayOutSheet(paper);
        for (size_t i = 0; i < pages.size(); ++i) {
            painter.paint(pages[i], at, MakePageHeader(job, i + 1, pages.size()));
            cairo_show_page(cr.get());
        }
        if (Failed(cairo_status(cr.get()), pending, path, error)) return false;
    }
    cairo_surface_finish(surface.get());
    if (Failed(cairo_surface_status(surface.get()), pending, path, error)) return false;
    surface.reset();
    return CommitPending(pending, path, error);
}

bool WritePagesPng(const std::vector<PrintedPage>& pages, const Paper& paper, const PrintJob& job,
                   const std::string& dir, const std::string& stem,
                   std::vector<std::string>* written, std::string* error) {
    const PixelSize size = PngPageSize(paper);
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
    Context cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), kPngDotsPerInch / 72.0, kPngDotsPerInch / 72.0);
    PagePainter painter(cr.get());
    const SheetLayout at = LayOutSheet(paper);
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string path = dir + "/" + stem + "-" + std::to_string(i + 1) + ".png";
        const std::string pending = PendingName(path);
        painter.paint(pages[i], at, MakePageHeader(job, i + 1, pages.size()));
        cairo_surface_flush(surface.get());
        if (Failed(cairo_surface_write_to_png(surface.get(), pending.c_str()), pending, path,
                   error) ||
            !CommitPending(pending, path, error)) {
            return false;
        }
        if (written) written->push_back(path);
    }
    return true;
}

}  // namespace pc
