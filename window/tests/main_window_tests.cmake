# The main window driven through its calendar; needs no display (offscreen platform).
add_executable(tst_main_window ${CMAKE_CURRENT_LIST_DIR}/tst_main_window.cpp)
target_link_libraries(tst_main_window PRIVATE main_window Qt6::Test moon_warnings)
set_target_properties(tst_main_window PROPERTIES AUTOMOC ON)
add_test(NAME tst_main_window COMMAND tst_main_window)
set_tests_properties(tst_main_window PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The labels' texts fit, for several locales and fonts (offscreen platform).
add_executable(tst_text_fit ${CMAKE_CURRENT_LIST_DIR}/tst_text_fit.cpp)
target_link_libraries(tst_text_fit PRIVATE main_window Qt6::Test moon_warnings)
set_target_properties(tst_text_fit PROPERTIES AUTOMOC ON)
add_test(NAME tst_text_fit COMMAND tst_text_fit)
set_tests_properties(tst_text_fit PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
# The window on a small screen of 144 DPI with Qt's scaling off; the test sets up its screen.
add_executable(tst_window_screen ${CMAKE_CURRENT_LIST_DIR}/tst_window_screen.cpp)
target_link_libraries(tst_window_screen PRIVATE main_window Qt6::Test moon_warnings)
set_target_properties(tst_window_screen PROPERTIES AUTOMOC ON)
add_test(NAME tst_window_screen COMMAND tst_window_screen)
