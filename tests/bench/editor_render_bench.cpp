// A whole redraw of the editor's view: eight rows of contacts with operands and labels, a coil
// in column 12 and the rails with their rung numbers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ladder/diagram_samples.h"
#include "ladder/editor_context.h"
#include "ladder/view_render.h"
#include "platform/dos_file.h"
#include "platform/pc.h"
#include "screen/screen.h"

namespace {

class SilentPorts : public pc::Clock,
                    public pc::KeySource,
                    public pc::SoundSink,
                    public pc::EventLog,
                    public pc::ChildHooks {
public:
    uint64_t now_us() override { return 0; }
    void idle_until(uint64_t) override {}
    void on_keyboard_look(bool) override {}
    void speaker(uint64_t, unsigned) override {}
    void text(int, int, int, std::string_view) override {}
    void message(std::string_view) override {}
    void child_starting(std::vector<std::string>&) override {}
    void child_ended() override {}
};

struct EditorMachine {
    EditorMachine() {
        scr.OpenGraphics();
        ladder::RailMarksAfterLoad(*diagram);
        ladder::NumberRungs(diagram->grid);
        diagram->edit.view_top = 0;  // rows 0..8 hold elements only
    }
    SilentPorts ports;
    pc::Pc pc{pc::HostPorts{ports, ports, ports, ports, ports}};
    screen::ScreenState st;
    screen::Screen scr{pc, st};
    screen::Keys keys{pc, st};
    screen::Sounds sounds{scr};
    pc::DosFile file;
    std::unique_ptr<ladder::Diagram> diagram = ladder::samples::Full();
    ladder::SavTable table;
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
    state.SetItemsProcessed(state.iterations() * ladder::kViewRows * ladder::kColumns);
}
BENCHMARK(BM_RedrawViewOfDenseRows)->Unit(benchmark::kMicrosecond);

}  // namespace
