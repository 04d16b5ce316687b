# Benchmark of adding a folder of pictures (bench/add-folder runs it).
if(VELLUMPIX_BUILD_BENCH)
  add_executable(bench_add_folder ${CMAKE_SOURCE_DIR}/bench/add_folder_bench.cpp)
  target_link_libraries(bench_add_folder PRIVATE vellumpix_core)
endif()
