// The stand-in PC: one object that holds every piece of the machine the program runs on.
// A host builds it with its clock, key source, sound sink, log and child hooks.
#pragma once
#include "bios_keyboard.h"
#include "dos_system.h"
#include "event_timer.h"
#include "graphics.h"
#include "host_ports.h"
#include "printer.h"
#include "speaker.h"
#include "uart.h"
#include "vga.h"
#include "video_bios.h"

namespace pc {

struct HostPorts {
    Clock& clock;
    KeySource& keys;
    SoundSink& sound;
    EventLog& log;
    ChildHooks& child;
};

struct Pc {
    // printer: where lpt1's jobs go, as the host's user chose.
    explicit Pc(HostPorts ports, const PrinterSetting& printer = {})
        : clock(ports.clock),
          log(ports.log),
          vga(ports.clock),
          video(vga),
          graphics(vga, video, ports.log),
          timer(ports.clock),
          speaker(ports.clock, ports.sound),
          lpt1(printer),
          com1(ports.clock, uart::kCom1Base),
          com2(ports.clock, uart::kCom2Base) {
        keyboard.attach(&ports.keys);
        dos.set_child_hooks(&ports.child);
    }
    Pc(const Pc&) = delete;
    Pc& operator=(const Pc&) = delete;

    Clock& clock;
    EventLog& log;
    Vga vga;
    VideoBios video;
    Graphics graphics;
    BiosKeyboard keyboard;
    EventTimer timer;
    Speaker speaker;
    DosSystem dos;
    Printer lpt1;
    Uart com1, com2;
    bool cpu_is_286_or_later = true;  // flags-register test of the start-up

    // The I/O port space: the VGA at 3C0h..3DFh, the UARTs at 3F8h..3FFh and 2F8h..2FFh.
    // Nothing else answers: a read gives FFh, a write is lost.
    void outb(uint16_t port, uint8_t value);
    uint8_t inb(uint16_t port);
    // A 16-bit OUT: the low byte to port, the high byte to port + 1.
    void outw(uint16_t port, uint16_t value);
    Uart* uart_at(uint16_t port);  // the UART whose eight ports hold port, or nullptr
};

}  // namespace pc
