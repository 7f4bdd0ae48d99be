# The folder chooser's library, and the program itself for the runs through the hand-off.
target_link_libraries(test_ncd PRIVATE plc_ncd)
add_dependencies(test_ncd ncd)
