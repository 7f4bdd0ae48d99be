# plctool's subcommands are tested in-process.
target_link_libraries(test_compiler PRIVATE plctool_commands)
