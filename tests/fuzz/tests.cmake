# The reply fuzzer is built with clang at test time, apart from the main
# build, and runs for a bounded time.
add_test(NAME fuzz_uploadreply
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_fuzz.sh ${CMAKE_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/fuzz 20)
set_tests_properties(fuzz_uploadreply PROPERTIES TIMEOUT 120)
