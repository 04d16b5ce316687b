# Benchmark of the spreadsheet grid: filling, showing and scrolling a long sheet.
if(VELLUMPIX_BUILD_BENCH)
  add_executable(grid_fill_bench ${CMAKE_SOURCE_DIR}/bench/grid_fill_bench.cpp)
  target_link_libraries(grid_fill_bench PRIVATE vellumpix_core)
endif()
