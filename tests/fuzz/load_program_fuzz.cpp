// Any bytes as a code file, loaded from the disk as the simulator and plctool sim load it: the
// program and the presets must be exactly those of the same bytes loaded from memory, and the
// file is read to the END or its last whole record, never beyond.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>

#include "compiler/code_file.h"
#include "fuzz/fuzz_folder.h"
#include "platform/dos_file.h"
#include "plc/scan_engine.h"
#include "sim/code_file_load.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("FUZZ.cod");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto from_file = std::make_unique<plc::SimState>();
    auto from_memory = std::make_unique<plc::SimState>();
    pc::DosFile file;
    file.assign(path);
    file.reset();
    Check(file.io_result() == 0);
    Check(sim::LoadCodeFile(*from_file, file) == 0);
    const uint32_t read_to = file.file_pos();
    file.close();
    Check(file.io_result() == 0);
    const int n = plc::LoadProgram(*from_memory, std::span<const uint8_t>(data, size));
    Check(from_file->program_length == n && from_memory->program_length == n);
    for (int i = 0; i < n; ++i) Check(from_file->program[i] == from_memory->program[i]);
    Check(from_file->timer_values == from_memory->timer_values);
    Check(from_file->counter_values == from_memory->counter_values);
    Check(read_to == static_cast<uint32_t>(n) * plc::kRecordSize || read_to == size);
    return 0;
}
