# The link commands run against the virtual PLC in-process.
target_link_libraries(test_link PRIVATE plc_plcemu)
# The pty runs: plcdesk and plctool against plcemu, on a diagram sketched as the compiler tests do.
target_sources(test_link PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_include_directories(test_link PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler)
add_dependencies(test_link plcdesk plcemu plctool plc_h51)
# plctool's PLC commands in-process, up to the device.
target_link_libraries(test_link PRIVATE plctool_commands)
# The link soak: a program of its own, as it runs for long. A short form with every run of the
# tests; the long form (10,000 transactions, about an hour) only when asked for:
#   ctest -C slow -L slow
add_executable(link_soak ${CMAKE_CURRENT_LIST_DIR}/soak/link_soak.cpp)
target_include_directories(link_soak PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(link_soak PRIVATE plc_link plc_plcemu)
target_compile_definitions(link_soak PRIVATE PLCDESK_BIN_DIR="${PLCDESK_BIN_DIR}")
add_dependencies(link_soak plcdesk plcemu plctool plc_h51)
add_test(NAME link_soak COMMAND link_soak --transactions=240 --lanes=4)
set_tests_properties(link_soak PROPERTIES TIMEOUT 900 LABELS soak)
add_test(NAME link_soak_long COMMAND link_soak --transactions=10000 --lanes=8 CONFIGURATIONS slow)
set_tests_properties(link_soak_long PROPERTIES TIMEOUT 21600 LABELS "soak;slow")
