# The image host test drives the real executable.
add_dependencies(tst_imagehost quorvane-imagehost)
# It builds its PNG files by hand.
find_package(ZLIB REQUIRED)
target_link_libraries(tst_imagehost PRIVATE ZLIB::ZLIB)
