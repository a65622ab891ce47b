# Window benchmarks: the refresh texts and the whole refresh of a shown window.
add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(window_bench PRIVATE main_window Qt6::Test benchmark::benchmark
                                           moon_warnings)

# Start-up probe for bench/startup.sh.
add_executable(window_startup ${CMAKE_CURRENT_LIST_DIR}/window_startup.cpp)
target_link_libraries(window_startup PRIVATE main_window moon_warnings)

# One calendar page's phase marks.
add_executable(phase_days_bench ${CMAKE_CURRENT_LIST_DIR}/phase_days_bench.cpp)
target_link_libraries(phase_days_bench PRIVATE phase_text benchmark::benchmark_main moon_warnings)
