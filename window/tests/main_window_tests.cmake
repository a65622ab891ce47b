# The main window driven through its calendar; needs no display (offscreen platform).
add_executable(tst_main_window ${CMAKE_CURRENT_LIST_DIR}/tst_main_window.cpp)
target_link_libraries(tst_main_window PRIVATE main_window Qt6::Test moon_warnings)
set_target_properties(tst_main_window PROPERTIES AUTOMOC ON)
add_test(NAME tst_main_window COMMAND tst_main_window)
set_tests_properties(tst_main_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
