// A whole redraw of the editor's view: eight rows of contacts with operands and labels, a coil
// in column 12 and the rails with their rung numbers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ladder/editor_context.h"
#include "ladder/view_render.h"
#include "platform/dos_file.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "support/diagram_samples.h"
#include "support/quiet_ports.h"

namespace {

struct EditorMachine {
    EditorMachine() {
        scr.OpenGraphics();
        diagram::RailMarksAfterLoad(*diagram);
        diagram::NumberRungs(diagram->grid);
        diagram->edit.view_top = 0;  // rows 0..8 hold elements only
    }
    plc_test::QuietPorts ports;
    pc::Pc pc{ports.host()};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
    screen::Keys keys{pc, st};
    screen::Sounds sounds{scr};
    pc::DosFile file;
    std::unique_ptr<diagram::Diagram> diagram = diagram::samples::Full();
    diagram::SavTable table;
    ladder::EditorLoopState loop;
    std::string start_name;
    ladder::Editor ed{scr, keys, sounds, file, *diagram, table, loop, start_name};
};

void BM_RedrawViewOfDenseRows(benchmark::State& state) {
    EditorMachine m;
    for (auto _ : state) {
        ladder::RedrawView(m.ed);
        m.loop.shown_view_top = ladder::kNotShown;  // the position display is drawn each time too
    }
    state.SetItemsProcessed(state.iterations() * diagram::kViewRows * diagram::kColumns);
}
BENCHMARK(BM_RedrawViewOfDenseRows)->Unit(benchmark::kMicrosecond);

}  // namespace
