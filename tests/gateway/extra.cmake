# The gateway's engine in-process, and the built plcgate against plcemu on a pseudo-terminal
# with Debian's mbpoll and python3-pymodbus as the Modbus clients.
target_link_libraries(test_gateway PRIVATE plc_gateway)
add_dependencies(test_gateway plcgate plcemu plctool plc_h51)
