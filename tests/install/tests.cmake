# Installs the configured build into a private prefix and checks what a
# desktop needs to find the program.
add_test(NAME install_layout
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
            ${CMAKE_SOURCE_DIR}/resources/images/mainicon32x32.png)
set_tests_properties(install_layout PROPERTIES TIMEOUT 120)
