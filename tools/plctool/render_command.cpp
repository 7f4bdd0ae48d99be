/*
 * Draws a saved diagram into a PNG, an SVG or both. Parse checks the words, then the diagram and
 * the stored colour settings are loaded and the row range is settled against the rows in use. Draw
 * sets up the editor's screen on a headless machine and brings back one picture, which both output
 * formats share. Rows are counted from 0 inside and from 1 in options and messages, so each
 * crossing adds or subtracts one.
 */
#include "render_command.h"

#include <charconv>
#include <optional>
#include <ostream>

#include "conn_error_text.h"
#include "desk/desk.h"
#include "desk/editor_entry.h"
#include "exit_status.h"
#include "host/headless_host.h"
#include "host/png_writer.h"
#include "ladder/diagram_picture.h"
#include "ladder/editor_screen.h"
#include "platform/dos_file.h"
#include "svg_picture.h"
#include "tool_diagram.h"

namespace plctool {

namespace {

constexpr int kDrawn = kExitDone, kNotDrawn = kExitFailed, kUsageOrFile = kExitUsageOrFile;

struct RenderArgs {
    std::string name;
    std::string png;
    std::string svg;
    // Both ends are included. Left empty when --rows was not given, which later means from the
    // first row to the last used one.
    std::optional<std::pair<int, int>> rows;  // grid rows, from 0
};

// Accepts a word only if all of it is a number, so "12a" and an empty word give nothing. A minus
// sign is read as part of the number, and the range check has to refuse the negative value.
std::optional<int> Number(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "A-B", 1 <= A <= B <= 400.
std::optional<std::pair<int, int>> RowRange(std::string_view s) {
    // Split at the first dash: "3-5" becomes rows 2 and 4 counted from 0. "-5" has nothing before
    // the dash and is refused, and "3--5" is refused because its second number is -5.
    const size_t dash = s.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> a = Number(s.substr(0, dash)), b = Number(s.substr(dash + 1));
    if (!a || !b || *a < 1 || *a > *b || *b > diagram::kRows) return std::nullopt;
    return std::pair{*a - 1, *b - 1};
}

// Writes its own message to err before returning nothing, so the caller only has to return the
// status.
std::optional<RenderArgs> Parse(std::span<const std::string> args, std::ostream& err) {
    RenderArgs r;
    bool named = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--png" && has_value) {
            r.png = args[++i];
        } else if (a == "--svg" && has_value) {
            r.svg = args[++i];
        } else if (a == "--rows" && has_value) {
            // The assignment is part of the test: a range that cannot be read leaves rows empty,
            // and the command stops here instead of falling back to the whole diagram.
            if (!(r.rows = RowRange(args[++i]))) {
                err << "plctool render: --rows takes A-B, rows 1 to 400, A not after B\n";
                return std::nullopt;
            }
        } else if (a.starts_with("-")) {
            // A known option that stands last without its value also arrives here, since the
            // branches above require one.
            err << "plctool render: unknown option " << a << '\n' << kRenderUsage << '\n';
            return std::nullopt;
        } else if (named || !diagram::DiagramName::FromWord(a)) {
            err << kRenderUsage << '\n';
            return std::nullopt;
        } else {
            r.name = diagram::DiagramName::FromWord(a)->str();
            named = true;
        }
    }
    // At least one output file is needed, and both may be asked for in one run.
    if (!named || (r.png.empty() && r.svg.empty())) {
        err << kRenderUsage << '\n';
        return std::nullopt;
    }
    return r;
}

// The editor's screen on a machine of its own, the diagram drawn row by row.
ladder::DiagramPicture Draw(const diagram::Diagram& diagram, const auxfile::AuxData& aux, int first,
                            int last) {
    // Declared outside the machine's program and filled through a reference, because the desk and
    // its screen are gone once that program returns.
    ladder::DiagramPicture pic;
    host::HeadlessHost machine(host::HeadlessOptions{});
    machine.run({"plctool",
                 [&](pc::Pc& pc, const std::vector<std::string>&) {
                     const std::unique_ptr<desk::Desk> desk = desk::MakeDesk(pc);
                     // The order matters: the colour settings are stored before they are applied,
                     // and the diagram is on the desk before the editor is set up over it. The
                     // picture is taken last, when the palette is shown.
                     desk->screen_state.colour_settings = aux.colour_settings;
                     desk->screen_state.fast_start = true;
                     desk->screen.ApplyColourSettings();
                     desk->screen.OpenGraphics();
                     desk->diagram = diagram;
                     ladder::Editor ed = desk::EditorOn(*desk);
                     ladder::SetUpEditorScreen(ed);
                     desk->screen.ShowPalette();
                     pic = ladder::DrawDiagramPicture(ed, first, last);
                 }},
                {});
    return pic;
}

}  // namespace

int RenderCommand(std::span<const std::string> args, std::string_view, std::ostream& out,
                  std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kRenderUsage << "\n"
            << "Draws NAME.sav as the editor draws it, every used row or rows A to B (from 1),\n"
               "into a PNG of 640 pixels by 48 for each row, or an SVG of the same that stays "
               "sharp at\n"
               "any zoom.\n"
               "Exit status: 0 drawn, 1 not written or nothing to draw, 2 a usage or file error.\n";
        return kDrawn;
    }
    const std::optional<RenderArgs> r = Parse(args, err);
    if (!r) return kUsageOrFile;
    auto diagram = std::make_unique<diagram::Diagram>();
    if (!LoadToolDiagram(r->name, "render", *diagram, err)) return kUsageOrFile;
    std::string problem;
    const std::unique_ptr<auxfile::AuxData> aux = ReadAuxData(problem);
    if (!aux) {
        err << "plctool render: " << problem << '\n';
        return kUsageOrFile;
    }
    // A true result means that no row is used. It is called before edit.last_used_row is read
    // below.
    const bool empty = diagram::FindLastUsedRow(*diagram);
    if (empty) return Fail(err, "render", r->name + ".sav is empty: nothing to draw", kExitFailed);
    // Only the start of the range is checked. With 10 used rows last_used_row is 9, so --rows
    // 11-12 has first 10 and is refused, while --rows 10-12 passes and keeps its end beyond the
    // used rows.
    if (r->rows && r->rows->first > diagram->edit.last_used_row) {
        return Fail(err, "render",
                    r->name + ".sav has " + std::to_string(diagram->edit.last_used_row + 1) +
                        " rows: nothing to draw from row " + std::to_string(r->rows->first + 1),
                    kExitFailed);
    }
    const auto [first, last] = r->rows.value_or(std::pair{0, diagram->edit.last_used_row});
    const ladder::DiagramPicture pic = Draw(*diagram, *aux, first, last);
    if (!r->png.empty()) {
        // A failed PNG ends the command before the SVG is tried.
        if (!host::WritePng(r->png, pic.rgb.data(), pic.width, pic.height, &problem)) {
            err << "plctool render: " << problem << '\n';
            return kNotDrawn;
        }
        out << r->png << ": rows " << first + 1 << " to " << last + 1 << '\n';
    }
    if (!r->svg.empty()) {
        pc::DosFile file;
        // The rungs are numbered before DiagramTexts reads the grid. This happens after the
        // picture was drawn, and only when an SVG is wanted.
        diagram::NumberRungs(diagram->grid);
        const std::string svg = SvgOfPicture(pic, DiagramTexts(diagram->grid, first, last));
        // If this write fails, a PNG written just before stays on disk and has already been
        // announced, although the status is kNotDrawn.
        if (!pc::WriteWholeFile(file, r->svg, svg)) {
            err << "plctool render: cannot write " << r->svg << '\n';
            return kNotDrawn;
        }
        out << r->svg << ": rows " << first + 1 << " to " << last + 1 << '\n';
    }
    return kDrawn;
}

}  // namespace plctool
