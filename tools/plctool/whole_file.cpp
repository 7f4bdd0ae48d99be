/*
 * Each step runs only if the one before it succeeded; Commit comes last.
 */
#include "whole_file.h"

#include "compiler/pending_output.h"

namespace plctool {

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    compiler::PendingOutput out;
    return out.Open(path) && out.Write(bytes) && out.Finish() && out.Commit();
}

}  // namespace plctool
