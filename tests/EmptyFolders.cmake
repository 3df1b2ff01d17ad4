# cmake -DROOT=<folder> -P EmptyFolders.cmake
# Empties each folder below ROOT, keeping the folders themselves.
file(GLOB folders LIST_DIRECTORIES true "${ROOT}/*")
foreach(folder IN LISTS folders)
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
endforeach()
