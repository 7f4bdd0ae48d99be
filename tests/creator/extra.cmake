# plctool's create subcommand is tested in-process; the built plcdesk and plctool as programs.
target_sources(test_creator PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool/create_subcommand.cpp
                                    ${PROJECT_SOURCE_DIR}/tools/plctool/diagram_name.cpp
                                    ${PROJECT_SOURCE_DIR}/tools/plctool/yu_text.cpp)
target_include_directories(test_creator PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool)
add_dependencies(test_creator plcdesk plctool)
