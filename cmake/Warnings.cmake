# The warnings every target of ours is built with: the target calc_warnings, linked PRIVATE.
# Shared by the program's build and the fuzz targets' own project.
option(CALC_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)
add_library(calc_warnings INTERFACE)
target_compile_options(calc_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                       $<$<BOOL:${CALC_WARNINGS_AS_ERRORS}>:-Werror>)
