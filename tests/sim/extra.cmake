# The sim subcommand of plctool is tested in-process, with the compiler tests' diagram sketches.
target_sources(test_sim PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_link_libraries(test_sim PRIVATE plctool_commands)
