# The fuzzers are built with clang at test time, apart from the main build,
# and each runs for a bounded time.
foreach(target uploadreply storedsettings)
    add_test(NAME fuzz_${target}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_fuzz.sh ${CMAKE_SOURCE_DIR}
                     ${CMAKE_CURRENT_BINARY_DIR}/fuzz 20 ${target})
    # Most of the time goes to building under the sanitizers.
    set_tests_properties(fuzz_${target} PROPERTIES TIMEOUT 300)
endforeach()
