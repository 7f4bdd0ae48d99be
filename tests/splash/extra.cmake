# The start-through-DOS test runs the zorvik program itself.
add_dependencies(test_splash zorvik)
