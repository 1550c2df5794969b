include(${CMAKE_CURRENT_LIST_DIR}/../support/secretservice.cmake)
quorvane_add_secret_service_run(tst_caccountkey)
quorvane_add_secret_service_run(tst_cuploader)
# Saves a 4K picture in 41 child processes, 40 of them killed part way.
set_tests_properties(tst_cscreenfiles PROPERTIES TIMEOUT 300)
