# plctool's compile and merge subcommands and its text conversion are tested in-process.
target_sources(test_compiler PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool/compile_subcommand.cpp
                                     ${PROJECT_SOURCE_DIR}/tools/plctool/diagram_name.cpp
                                     ${PROJECT_SOURCE_DIR}/tools/plctool/merge_subcommand.cpp
                                     ${PROJECT_SOURCE_DIR}/tools/plctool/yu_text.cpp)
target_include_directories(test_compiler PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool)
# A merged program is checked by running it in the scan engine.
target_link_libraries(test_compiler PRIVATE plc_sim)
