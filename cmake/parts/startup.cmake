# Benchmark of the start-up: the program's first painted window beside an empty Qt window.
if(VELLUMPIX_BUILD_BENCH)
  add_executable(start_up_bench bench/start_up_bench.cpp)
  target_link_libraries(start_up_bench PRIVATE vellumpix_core)
  add_executable(empty_window_bench bench/empty_window_bench.cpp)
  target_link_libraries(empty_window_bench PRIVATE Qt6::Widgets)
  # the program folder's picture, as beside the program itself
  add_custom_command(TARGET start_up_bench POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/assets/tt.jpg $<TARGET_FILE_DIR:start_up_bench>/tt.jpg)
endif()
