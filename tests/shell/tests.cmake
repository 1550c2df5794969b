include(${CMAKE_CURRENT_LIST_DIR}/../support/secretservice.cmake)
quorvane_add_secret_service_run(tst_csettings)

# Every text the code hands to the translation functions must have a finished
# translation in each committed .ts file.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
file(GLOB QUORVANE_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/translations/*.ts)
add_test(NAME translations_complete
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_translations.sh
            $<TARGET_FILE:Qt6::lupdate> ${CMAKE_SOURCE_DIR} ${QUORVANE_TS_FILES})
set_tests_properties(translations_complete PROPERTIES TIMEOUT 120)
