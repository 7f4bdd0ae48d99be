# The start-up tests run zorvik and read the built plc.h51; some tests run plcdesk and plctool.
add_dependencies(test_core plcdesk zorvik plc_h51 plctool)
