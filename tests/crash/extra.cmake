# A run killed at each file step: a preloaded shim does the killing (built plain, without the
# sanitizers, as it only forwards calls), the writers run in a small program of their own and in
# plctool.
add_library(plc_kill_shim SHARED ${CMAKE_CURRENT_LIST_DIR}/shim/kill_shim.c)
set_property(TARGET plc_kill_shim PROPERTY COMPILE_OPTIONS "")
set_property(TARGET plc_kill_shim PROPERTY LINK_OPTIONS "")
target_link_libraries(plc_kill_shim PRIVATE dl)
set_target_properties(plc_kill_shim PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_executable(crash_victim ${CMAKE_CURRENT_LIST_DIR}/victim/crash_victim.cpp)
target_include_directories(crash_victim PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(crash_victim PRIVATE plc_desk)
set_target_properties(crash_victim PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_sources(test_crash PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
target_include_directories(test_crash PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler)
target_compile_definitions(test_crash PRIVATE
  KILL_SHIM_PATH="$<TARGET_FILE:plc_kill_shim>" CRASH_VICTIM_PATH="$<TARGET_FILE:crash_victim>")
add_dependencies(test_crash plc_kill_shim crash_victim plctool plcdesk plc_h51)
