target_link_libraries(${name} PRIVATE plc_iec)
