include(${CMAKE_CURRENT_LIST_DIR}/../support/secretservice.cmake)
quorvane_add_secret_service_run(tst_csettings)
