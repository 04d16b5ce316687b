# Benchmarks of the main window.
if(VELLUMPIX_BUILD_BENCH)
  add_executable(main_window_relayout_bench ${CMAKE_SOURCE_DIR}/bench/main_window_relayout_bench.cpp)
  target_link_libraries(main_window_relayout_bench PRIVATE vellumpix_core Qt6::Test)
endif()
