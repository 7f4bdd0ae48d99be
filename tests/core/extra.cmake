# The start-up tests run zorvik and read the built plc.h51; one test runs plcdesk itself.
add_dependencies(test_core plcdesk zorvik plc_h51)
# The directory change runs our folder chooser.
add_dependencies(test_core ncd)
