# The exports are checked against the scan engine, on diagrams sketched as in the compiler tests,
# and plctool's export subcommand is run in-process.
target_sources(test_iec PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_link_libraries(test_iec PRIVATE plctool_commands plc_iec plc_sim plc_link)
