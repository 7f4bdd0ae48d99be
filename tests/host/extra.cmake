# The window host's key mapping is tested here too, and real programs run as children: the
# hand-off helper, and zorvik and plcdesk (with plc.h51) in their windows under Xvfb.
add_executable(host_child ${CMAKE_CURRENT_LIST_DIR}/child/host_child.cpp)
target_link_libraries(host_child PRIVATE plc_host_window plc_host_headless)
set_target_properties(host_child PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_executable(dir_parent ${CMAKE_CURRENT_LIST_DIR}/child/dir_parent.cpp)
target_link_libraries(dir_parent PRIVATE plc_host_window plc_host_headless)
set_target_properties(dir_parent PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(test_host PRIVATE plc_host_window)
target_compile_definitions(test_host PRIVATE HOST_CHILD_PATH="$<TARGET_FILE:host_child>"
                           DIR_PARENT_PATH="$<TARGET_FILE:dir_parent>")
add_dependencies(test_host host_child dir_parent zorvik ncd plcdesk plc_h51)
# A window manager's close button, for the window host's close under Xvfb.
find_package(X11 REQUIRED)
add_executable(close_window ${CMAKE_CURRENT_LIST_DIR}/child/close_window.cpp)
target_link_libraries(close_window PRIVATE X11::X11)
set_target_properties(close_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_compile_definitions(test_host PRIVATE CLOSE_WINDOW_PATH="$<TARGET_FILE:close_window>")
add_dependencies(test_host close_window)
