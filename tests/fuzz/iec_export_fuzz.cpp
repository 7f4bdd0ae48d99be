// Any bytes as a code file given to the IEC exports: either refused with a reason, or every
// rung has its output and both text forms carry one statement for it and every bit it uses.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "iec/iec_names.h"
#include "iec/iec_program.h"
#include "iec/text_export.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string reason;
    const std::optional<iec::Program> p =
        iec::ReadProgram(std::span<const uint8_t>(data, size), reason);
    if (!p) {
        Check(!reason.empty());
        return 0;
    }
    Check(!p->code.empty() && p->code.back().opcode == plc::OpEnd);
    int previous_last = -1;
    for (const iec::Rung& r : p->rungs) {
        Check(r.first == previous_last + 1 && r.last >= r.first);
        previous_last = r.last;
    }
    Check(previous_last + 2 == static_cast<int>(p->code.size()));
    const iec::ExportOptions options{"FUZZ"};
    const std::string st = iec::ExportSt(*p, {}, options);
    const std::string il = iec::ExportIl(*p, {}, options);
    for (int bit = 0; bit < plc::kBitCount; ++bit) {
        if (!p->read[bit] && !p->driven[bit]) continue;
        const std::string name = iec::VariableName(bit);
        Check(st.find(name) != std::string::npos && il.find(name) != std::string::npos);
    }
    size_t statements = 0;
    for (size_t at = st.find(";\n"); at != std::string::npos; at = st.find(";\n", at + 1))
        ++statements;
    Check(statements >= p->rungs.size());
    return 0;
}
