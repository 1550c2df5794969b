# The image host test drives the real executable.
add_dependencies(tst_imagehost quorvane-imagehost)
# The image host's plain PNG reader is built into its test.
target_sources(tst_plainpngreader PRIVATE ${CMAKE_SOURCE_DIR}/tools/imagehost/plainpngreader.cpp)
target_include_directories(tst_plainpngreader PRIVATE ${CMAKE_SOURCE_DIR}/tools/imagehost
                                                    ${CMAKE_SOURCE_DIR}/common)
target_link_libraries(tst_plainpngreader PRIVATE PkgConfig::LIBDEFLATE)
