# The viewer pane reads TIFF pages through libtiff itself, shrinking them as they decode.
find_package(TIFF REQUIRED)
target_link_libraries(vellumpix_core PRIVATE TIFF::TIFF)

# Page turns in multi-page files and a held zoom chord (bench/page-turn runs it).
if(VELLUMPIX_BUILD_BENCH)
  add_executable(bench_page_turn ${CMAKE_SOURCE_DIR}/bench/page_turn_bench.cpp)
  target_link_libraries(bench_page_turn PRIVATE vellumpix_core)
endif()
