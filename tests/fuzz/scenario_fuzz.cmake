# The scenario is read by plctool sim itself.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool/sim_command.cpp
                               ${PROJECT_SOURCE_DIR}/tools/plctool/yu_text.cpp)
target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/plctool)
