# The start-up tests run zorvik and read the built plc.h51; one test runs plcdesk itself.
add_dependencies(test_core plcdesk zorvik plc_h51)
# The install test installs the whole build into a temporary prefix.
add_dependencies(test_core plctool plcdesk_icon)
target_compile_definitions(test_core PRIVATE CMAKE_COMMAND="${CMAKE_COMMAND}")
