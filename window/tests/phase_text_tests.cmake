# The window's texts, tested without widgets or a display.
add_executable(tst_phase_text ${CMAKE_CURRENT_LIST_DIR}/tst_phase_text.cpp)
target_link_libraries(tst_phase_text PRIVATE phase_text Qt6::Test moon_warnings)
add_test(NAME tst_phase_text COMMAND tst_phase_text)
