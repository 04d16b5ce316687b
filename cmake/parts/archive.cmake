# Benchmark of the archive import: building the key index and placing the pictures.
if(VELLUMPIX_BUILD_BENCH)
  add_executable(archive_bench bench/archive_bench.cpp)
  target_link_libraries(archive_bench PRIVATE vellumpix_core)
endif()
