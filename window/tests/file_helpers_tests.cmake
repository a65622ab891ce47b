# Path completion and resource-to-file writing, tested without a display. The test carries
# its own CUSTOM resources; the program has none.
add_executable(file_helpers_tests
    ${CMAKE_CURRENT_LIST_DIR}/tst_file_helpers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/data/test_resources.qrc
)
set_target_properties(file_helpers_tests PROPERTIES AUTORCC ON)
target_link_libraries(file_helpers_tests PRIVATE file_helpers Qt6::Test moon_warnings)
add_test(NAME file_helpers_tests COMMAND file_helpers_tests)
