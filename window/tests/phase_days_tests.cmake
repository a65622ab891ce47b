# SPDX-License-Identifier: MIT
# The days of the principal phases and their tooltip texts, without widgets.
add_executable(tst_phase_days ${CMAKE_CURRENT_LIST_DIR}/tst_phase_days.cpp)
target_link_libraries(tst_phase_days PRIVATE phase_text Qt6::Test moon_warnings)
set_target_properties(tst_phase_days PROPERTIES AUTOMOC ON)
add_test(NAME tst_phase_days COMMAND tst_phase_days)
