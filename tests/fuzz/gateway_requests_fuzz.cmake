# The gateway's engine, with libmodbus behind its request handling.
target_link_libraries(${name} PRIVATE plc_gateway)
