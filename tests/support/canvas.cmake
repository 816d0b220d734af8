# The canvas that tests and benchmarks draw into and read back, and the copies
# of window pixels made with it. The benchmarks' build configures no tests, so
# it includes this file on its own; whichever build comes first defines it.
if(NOT TARGET hoxa_test_canvas)
    add_library(hoxa_test_canvas STATIC
        ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
        ${CMAKE_CURRENT_LIST_DIR}/window_pixels.cpp)
    target_link_libraries(hoxa_test_canvas PUBLIC hoxa_flags gdi32 user32)
endif()
