# Creates the test programs' sandboxes: for each, a home and XDG folders of its own, all existing
# before the tests start, so that no test reads or writes the caller's own and no library
# (fontconfig, Qt's standard paths) takes the path it takes for a folder that is missing.
# Run as `cmake -DROOT=<sandbox folder> -DNAMES=<test;test;...> -P Sandbox.cmake`.
foreach(name IN LISTS NAMES)
    foreach(folder home data config cache runtime)
        file(MAKE_DIRECTORY "${ROOT}/${name}/${folder}")
    endforeach()
    # Qt refuses a runtime folder that others can read.
    file(CHMOD "${ROOT}/${name}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
