# The link commands run against the virtual PLC in-process.
target_link_libraries(test_link PRIVATE plc_plcemu)
