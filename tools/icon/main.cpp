// icon: writes plcdesk's icon (the one its window shows) as a PNG for the desktop's menu.
#include <iostream>

#include "host/icon_picture.h"
#include "host/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: icon OUTPUT.png\n";
        return 2;
    }
    const std::vector<uint32_t> pixels = host::DrawIcon();
    std::string error;
    if (!host::WritePng(argv[1], pixels.data(), host::kIconSize, host::kIconSize, &error)) {
        std::cerr << "icon: " << error << '\n';
        return 1;
    }
    return 0;
}
