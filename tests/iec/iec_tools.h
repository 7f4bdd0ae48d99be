// The IEC 61131-3 world's own tools, run on the exports: the PLCopen schema (xmllint), the
// IDE's importer and program generator (plcopen-to-st) and the matiec compiler with a runner
// that executes the configuration one task cycle per tick (iec-run). They live beside the
// source tree in ../shared/iec; Tools().ready is false, with the reason, where they cannot be
// set up.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace iec_test {

struct IecTools {
    bool ready = false;
    std::string why;  // not ready: the reason
    std::string folder;
    std::string schema;  // tc6_xml_v201.xsd
};

const IecTools& Tools();

// Every variable after each tick, by name as the runner prints it (R0001, TM05.Q).
using Ticks = std::vector<std::map<std::string, long>>;

// Runs program (ST or IL text) one tick per line of `ticks` ("R0001=1 R0002=0"). Nothing, with
// the tool's messages in error, when it does not compile.
std::optional<Ticks> IecRun(const std::string& program, const std::vector<std::string>& ticks,
                            std::string& error);
// The Structured Text that the IDE generates from a PLCopen project.
std::optional<std::string> PlcopenToSt(const std::string& xml, std::string& error);
// True when xml validates against the TC6 XML 2.01 schema.
bool SchemaValid(const std::string& xml, std::string& error);

}  // namespace iec_test
