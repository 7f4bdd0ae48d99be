# The start-up tests run zorvik and read the built plc.h51; some run plcdesk, plctool and plcemu.
add_dependencies(test_desk plcdesk zorvik plctool plcemu plc_h51)
# The directory change runs our folder chooser.
add_dependencies(test_desk ncd)
# The install test installs the whole build into a temporary prefix.
add_dependencies(test_desk plcdesk_icon plcemu)
target_compile_definitions(test_desk PRIVATE CMAKE_COMMAND="${CMAKE_COMMAND}")
# The PLC commands run against the virtual PLC.
target_link_libraries(test_desk PRIVATE plc_plcemu)
# The watch mode's diagrams are sketched as the compiler tests do.
target_sources(test_desk PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_include_directories(test_desk PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler)
