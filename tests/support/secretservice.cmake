include_guard(GLOBAL)

# Runs an existing test a second time, inside a private secret service
# (with-secret-service.sh) with a settings folder of its own; the plain run
# has the session bus cut off (TestSecretStore::prepare).
function(quorvane_add_secret_service_run name)
    get_test_property(${name} ENVIRONMENT env)
    string(REPLACE "config/${name}" "config/${name}_secretservice" env "${env}")
    add_test(NAME ${name}_secretservice
             COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/with-secret-service.sh
                     $<TARGET_FILE:${name}>)
    set_tests_properties(${name}_secretservice PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120)
endfunction()
