// The program as IEC 61131-3 text: Structured Text or Instruction List, each one PROGRAM POU
// and a configuration with one resource and one cyclic task. Run one task cycle per scan, the
// export sets every relay, holding relay, timer bit and counter bit as the scan engine does:
//   timer n, preset P      TON TMnn, PT = P task intervals (its bit, TMnn.Q, comes on in the
//                          (P+1)-th cycle of its input, as the PLC's does in the (P+1)-th scan)
//   counter n, preset P    CTU CTnn, PV = P; CV counts the edges up from 0 where the PLC counts
//                          down from P (CV = P - value); the PLC's value wraps below 0 where CV
//                          stops at 32767, the bits agree
//   holding relay n        RETAIN BOOL HRnn := (set OR HRnn) AND NOT reset, both inputs taken
//                          before it changes: reset wins
#pragma once
#include <string>

#include "iec/diagram_source.h"
#include "iec/iec_program.h"

namespace iec {

struct ExportOptions {
    std::string program_name;                     // the diagram's or code file's name
    int interval_ms = 100;                        // the task interval: the simulator's timed pass
    std::string created = "2000-01-01T00:00:00";  // PLCopen: the project's creation time
};

constexpr int kMaxIntervalMs = 3600000;

std::string ExportSt(const Program& p, const Notes& notes, const ExportOptions& options);
std::string ExportIl(const Program& p, const Notes& notes, const ExportOptions& options);

}  // namespace iec
