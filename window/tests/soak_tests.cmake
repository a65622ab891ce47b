# Soak over every day the calendar offers (SOAK_STRIDE in the environment sets the step).
add_executable(tst_soak tst_soak.cpp)
set_target_properties(tst_soak PROPERTIES AUTOMOC ON)
target_link_libraries(tst_soak PRIVATE main_window phase_text Qt6::Test moon_warnings)
add_test(NAME tst_soak COMMAND tst_soak)
set_tests_properties(tst_soak PROPERTIES TIMEOUT 1800)
