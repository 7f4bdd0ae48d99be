# One test runs the built screen_demo as a program of its own.
add_dependencies(test_screen screen_demo)
