# The image host test drives the real executable.
add_dependencies(tst_imagehost quorvane-imagehost)
