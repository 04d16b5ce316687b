# Workbook copy-in and export: the benchmark behind bench/copy-in.
if(VELLUMPIX_BUILD_BENCH)
  add_executable(copy_in_bench ${CMAKE_SOURCE_DIR}/bench/copy_in_bench.cpp)
  target_link_libraries(copy_in_bench PRIVATE vellumpix_core)
endif()
