// Build tool: makes the auxiliary data file plc.h51 from the readable sources in data/aux.
//   mkaux SOURCE_DIR OUTPUT
// SOURCE_DIR holds settings.txt, messages.txt, printer_pictures.txt and the help texts
// help_1.txt .. help_6.txt.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "aux_image.h"
#include "help_source.h"

namespace {

namespace fs = std::filesystem;

mkaux::AuxSources ReadSources(const fs::path& dir) {
    using namespace mkaux;
    AuxSources sources;
    sources.settings = ParseSettings(ReadSourceFile((dir / "settings.txt").string()));
    sources.messages = ParseMessages(ReadSourceFile((dir / "messages.txt").string()));
    sources.pictures = ParsePictures(ReadSourceFile((dir / "printer_pictures.txt").string()));
    for (size_t k = 0; k < sources.help.size(); ++k) {
        const fs::path path = dir / ("help_" + std::to_string(k + 1) + ".txt");
        sources.help[k] = EncodeHelpText(ReadSourceFile(path.string()));
    }
    return sources;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkaux SOURCE_DIR OUTPUT\n";
        return 1;
    }
    try {
        const std::vector<uint8_t> image = mkaux::BuildAuxImage(ReadSources(argv[1]));
        // Written beside and renamed, so that a failed run never leaves half a file.
        const std::string partial = std::string(argv[2]) + ".part";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(image.data()),
                      static_cast<std::streamsize>(image.size()));
            if (!out) throw std::runtime_error(partial + ": cannot write");
        }
        fs::rename(partial, argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "mkaux: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
