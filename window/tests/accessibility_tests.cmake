# SPDX-License-Identifier: MIT
# The window through Qt's accessibility API, offscreen. The tests switch Qt's platform
# accessibility on through its private API, as a screen reader's bridge would.
if(NOT TARGET Qt6::GuiPrivate)
    find_package(Qt6 REQUIRED COMPONENTS GuiPrivate)
endif()
add_executable(tst_accessibility ${CMAKE_CURRENT_LIST_DIR}/tst_accessibility.cpp)
target_link_libraries(tst_accessibility PRIVATE main_window Qt6::GuiPrivate Qt6::Test moon_warnings)
set_target_properties(tst_accessibility PROPERTIES AUTOMOC ON)
add_test(NAME tst_accessibility COMMAND tst_accessibility)
set_tests_properties(tst_accessibility PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
