/*
 * Routes port accesses to the chip that owns the port; the UARTs are asked before the VGA, and
 * their ranges do not overlap.
 */
#include "pc.h"

namespace pc {

namespace {
bool IsVgaPort(uint16_t port) { return port >= 0x3C0 && port <= 0x3DF; }
}  // namespace

// com1 is tried first; the chips see only the register offset, so 3FBh reaches COM1 as 3.
Uart* Pc::uart_at(uint16_t port) {
    for (Uart* u : {&com1, &com2}) {
        if (port >= u->base() && port < u->base() + 8) return u;
    }
    return nullptr;
}

void Pc::outb(uint16_t port, uint8_t value) {
    if (Uart* u = uart_at(port)) {
        u->write(static_cast<uint16_t>(port - u->base()), value);
    } else if (IsVgaPort(port)) {
        vga.outb(port, value);
    }
}

uint8_t Pc::inb(uint16_t port) {
    if (Uart* u = uart_at(port)) return u->read(static_cast<uint16_t>(port - u->base()));
    if (IsVgaPort(port)) return vga.inb(port);
    return 0xFF;
}

// The order matters for an index/data pair: outw(3D4h, 0E0Ch) selects register 0Ch, then writes
// 0Eh to it.
void Pc::outw(uint16_t port, uint16_t value) {
    outb(port, static_cast<uint8_t>(value));
    outb(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace pc
