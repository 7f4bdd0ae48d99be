# The link commands run against the virtual PLC in-process.
target_link_libraries(test_link PRIVATE plc_plcemu)
# The pty runs: plcdesk and plctool against plcemu, on a diagram sketched as the compiler tests do.
target_sources(test_link PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_include_directories(test_link PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler)
add_dependencies(test_link plcdesk plcemu plctool plc_h51)
# plctool's PLC commands in-process, up to the device.
target_link_libraries(test_link PRIVATE plctool_commands)
