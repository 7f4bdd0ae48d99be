# The compile and merge commands are tested on the compiler tests' diagram sketches.
target_sources(test_ladder PRIVATE ${PROJECT_SOURCE_DIR}/tests/compiler/compile_fixture.cpp)
