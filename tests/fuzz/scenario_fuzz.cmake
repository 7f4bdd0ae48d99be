# The scenario reader is plctool sim's; its subcommands are a library of their own.
target_link_libraries(${name} PRIVATE plctool_commands)
