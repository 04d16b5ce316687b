# Benchmark of the check before a fill that would move typed rows.
if(VELLUMPIX_BUILD_BENCH)
  add_executable(fill_question_bench bench/fill_question_bench.cpp)
  target_link_libraries(fill_question_bench PRIVATE vellumpix_core)
endif()
