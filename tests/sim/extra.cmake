# The sim subcommand of plctool is tested in-process, with the compiler tests' diagram sketches.
target_sources(test_sim PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool/sim_command.cpp
                                ${PROJECT_SOURCE_DIR}/tools/plctool/yu_text.cpp
                                ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_include_directories(test_sim PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool)
