// Any bytes as plc.h51: the start-up's index and read, the help texts and the in-place setting
// writes must refuse or accept the file without reading or writing outside it; what they accept
// stays in range (link settings corrected, texts of their length, help texts inside the file),
// and a setting written is read back while the file keeps its size and other bytes.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "auxfile/aux_data_file.h"
#include "fuzz/fuzz_folder.h"
#include "platform/dos_file.h"

namespace {

using namespace auxfile;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::vector<uint8_t> ReadAll(const std::string& name) { return fuzz::ReadFile(name); }

void CheckHelp(const auxfile::AuxData& aux, pc::DosFile& file, size_t size) {
    Check(OpenAuxFile(aux, file) == auxfile::AuxStatus::kOk);
    std::vector<uint8_t> buffer(aux::kMaxFileSize);
    for (int topic = 1; topic <= aux::kHelpTopics; ++topic) {
        Check(aux.help_start[topic] + size_t{aux.help_length[topic]} <= size);
        uint32_t length = 0;
        Check(ReadHelpText(aux, file, topic, buffer, &length) == AuxStatus::kOk);
        Check(length == aux.help_length[topic]);
    }
    Check(CloseAuxFile(file) == AuxStatus::kOk);
}

void CheckSettingWrites(AuxData& aux, pc::DosFile& file, const std::string& path, uint8_t baud) {
    std::vector<uint8_t> expected = ReadAll(path);
    Check(WriteBaudIndex(aux, file, baud % aux::kBaudIndexCount) == auxfile::AuxStatus::kOk);
    expected[aux::kBaudOffset] = baud % aux::kBaudIndexCount;
    Check(WritePlcAddress(aux, file, baud) == auxfile::AuxStatus::kOk);
    expected.back() = baud;
    Check(ReadAll(path) == expected);
    Check(aux.baud_index == baud % aux::kBaudIndexCount && aux.plc_address == baud);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchPath("plc.h51");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto aux = std::make_unique<AuxData>();
    aux->aux_path = path;
    pc::DosFile file;
    std::vector<uint8_t> scratch(aux::kMaxFileSize);
    const AuxStatus indexed = IndexAuxFile(*aux, file, scratch);
    Check(!file.is_open());
    Check(indexed == AuxStatus::kOk || size < aux::kMinFileSize || size > aux::kMaxFileSize ||
          indexed == AuxStatus::kHelpMarksMissing);
    if (indexed != AuxStatus::kOk) return 0;
    Check(aux->plc_address == data[size - 1]);
    Check(ReadAuxFile(*aux, file) == AuxStatus::kOk);
    Check(!file.is_open());
    Check(aux->baud_index < aux::kBaudIndexCount);
    Check(aux->com_port == 1 || aux->com_port == 2);
    Check(aux->conn_error_text.size() == aux::kConnErrorLength);
    Check(aux->notice_line.size() == aux::kNoticeLength);
    CheckHelp(*aux, file, size);
    CheckSettingWrites(*aux, file, path, size > 1 ? data[1] : 0);
    return 0;
}
