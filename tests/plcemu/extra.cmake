# The virtual PLC's library, and its program for the tests that run it on a pseudo-terminal.
target_link_libraries(test_plcemu PRIVATE plc_plcemu)
add_dependencies(test_plcemu plcemu)
