# The start-up tests run zorvik and read the built plc.h51; some run plcdesk and plctool.
add_dependencies(test_core plcdesk zorvik plctool plc_h51)
# The directory change runs our folder chooser.
add_dependencies(test_core ncd)
# The install test installs the whole build into a temporary prefix.
add_dependencies(test_core plcdesk_icon)
target_compile_definitions(test_core PRIVATE CMAKE_COMMAND="${CMAKE_COMMAND}")
# The PLC commands run against the virtual PLC.
target_link_libraries(test_core PRIVATE plc_plcemu)
