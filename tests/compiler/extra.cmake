# plctool's subcommands are tested in-process.
target_link_libraries(test_compiler PRIVATE plctool_commands)
# A merged program is checked by running it in the scan engine.
target_link_libraries(test_compiler PRIVATE plc_sim)
# plctool render is a picture command.
target_link_libraries(test_compiler PRIVATE plctool_pictures)
