# The printer tests read back the PNG pages the renderer wrote.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO_READER REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(test_platform PRIVATE PkgConfig::CAIRO_READER)
