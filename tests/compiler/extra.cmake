# plctool's compile subcommand and its text conversion are tested in-process.
target_sources(test_compiler PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool/compile_subcommand.cpp
                                     ${PROJECT_SOURCE_DIR}/tools/plctool/yu_text.cpp
                                     ${PROJECT_SOURCE_DIR}/tools/plctool/diagram_name.cpp)
target_include_directories(test_compiler PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool)
