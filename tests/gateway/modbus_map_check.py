"""plcgate's whole map read with pymodbus, and its comparison with a monitor snapshot.

  modbus_map_check.py read PORT OUT.json     reads unit 1 on 127.0.0.1:PORT
  modbus_map_check.py compare MAP.json MONITOR.json
                                             exit 1 and one line per difference
"""
import json
import sys
import time

UNITS = 64
DISCRETE_INPUTS = 1024 + 3 * UNITS
INPUT_REGISTERS = 4 * UNITS + 9


def answer(what, ask):
    """The first answer that is no exception: a loaded machine may make the odd snapshot fail,
    which gives 0Bh until the next one succeeds."""
    for _ in range(20):
        r = ask()
        if not r.isError():
            return r
        time.sleep(1)
    sys.exit("%s: %s" % (what, r))


def read(port, out):
    from pymodbus.client import ModbusTcpClient

    client = ModbusTcpClient("127.0.0.1", port=port, timeout=8)
    if not client.connect():
        sys.exit("cannot connect to port %d" % port)
    bits = answer("discrete inputs",
                  lambda: client.read_discrete_inputs(0, DISCRETE_INPUTS, slave=1))
    registers = []
    for start in range(0, INPUT_REGISTERS, 125):
        count = min(125, INPUT_REGISTERS - start)
        registers += answer("input registers at %d" % start,
                            lambda: client.read_input_registers(start, count, slave=1)).registers
    coil = answer("coil", lambda: client.read_coils(0, 1, slave=1))
    client.close()
    with open(out, "w") as f:
        json.dump({"inputs": [int(b) for b in bits.bits[:DISCRETE_INPUTS]],
                   "registers": registers, "coil": int(coil.bits[0])}, f)


def expected(monitor):
    """The map as the monitor snapshot says it should read."""
    st = monitor["status"]
    on = set(int(r, 8) for r in monitor["relays"])
    inputs = [int(r in on) for r in range(1024)]
    inputs += [int(b) for b in monitor["holding_relays"]]
    inputs += [int(t["on"]) for t in monitor["timers"]]
    inputs += [int(c["on"]) for c in monitor["counters"]]
    registers = [t["value"] for t in monitor["timers"]] + [t["preset"] for t in monitor["timers"]]
    registers += [c["value"] for c in monitor["counters"]]
    registers += [c["preset"] for c in monitor["counters"]]
    registers += [st["cycles"] & 0xFFFF, st["cycles"] >> 16, int(st["running"]),
                  int(st["valid"]), int(not st["short_cycle"]),
                  int(st["communication_error"]), int(st["cycle_error"])]
    return inputs, registers, int(st["running"])


def compare(map_path, monitor_path):
    with open(map_path) as f:
        got = json.load(f)
    with open(monitor_path) as f:
        inputs, registers, running = expected(json.load(f))
    differences = []
    for a, (g, e) in enumerate(zip(got["inputs"], inputs)):
        if g != e:
            differences.append("discrete input %d: %d, the monitor %d" % (a, g, e))
    for a, (g, e) in enumerate(zip(got["registers"], registers)):
        if g != e:
            differences.append("input register %d: %d, the monitor %d" % (a, g, e))
    if len(got["inputs"]) != len(inputs):
        differences.append("%d discrete inputs, %d expected" % (len(got["inputs"]), len(inputs)))
    if len(got["registers"]) != INPUT_REGISTERS:
        differences.append("%d input registers read" % len(got["registers"]))
    if got["coil"] != running:
        differences.append("coil %d, the monitor's running %d" % (got["coil"], running))
    for d in differences:
        print(d)
    sys.exit(1 if differences else 0)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "read":
        read(int(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
