/*
 * Fetches the auxiliary data through the shared tool reader; when that fails, both functions
 * return nothing and problem is the reader's to fill.
 */
#include "conn_error_text.h"

#include "auxfile/tool_aux_data.h"

namespace plctool {

std::unique_ptr<auxfile::AuxData> ReadAuxData(std::string& problem) {
    return auxfile::ReadToolAuxData(problem);
}

std::optional<std::string> ReadConnErrorText(std::string& problem) {
    const std::unique_ptr<auxfile::AuxData> aux = ReadAuxData(problem);
    if (!aux) return std::nullopt;
    return aux->conn_error_text;
}

}  // namespace plctool
