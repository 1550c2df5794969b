include(${CMAKE_CURRENT_LIST_DIR}/../support/secretservice.cmake)
quorvane_add_secret_service_run(tst_caccountkey)
quorvane_add_secret_service_run(tst_cuploader)
# Saves a 4K picture in 41 child processes, 40 of them killed part way.
set_tests_properties(tst_cscreenfiles PROPERTIES TIMEOUT 300)
# Twenty rows of text, each read by the OCR engine nine times: six minutes on
# a loaded machine.
set_tests_properties(tst_cvectorsizableblur PROPERTIES TIMEOUT 900)
