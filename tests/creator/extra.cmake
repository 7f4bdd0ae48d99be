# plctool's create subcommand is tested in-process; the built plcdesk and plctool as programs.
target_link_libraries(test_creator PRIVATE plctool_commands)
add_dependencies(test_creator plcdesk plctool)
