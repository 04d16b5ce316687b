# The key state reads the X11 key map, which sees the keys whatever window has the focus.
find_package(X11 REQUIRED)
target_link_libraries(vellumpix_core PRIVATE X11::X11)

if(VELLUMPIX_BUILD_BENCH)
  add_executable(bench_next_picture ${CMAKE_SOURCE_DIR}/bench/next_picture_main.cpp)
  target_link_libraries(bench_next_picture PRIVATE vellumpix_core)
endif()
