# Each layer's headers are reached as "<folder>/<name>.hpp" through an include root of
# its own in the build tree, which holds only that folder. A target sees the folders of
# the layers it links and no others: core cannot include an app header, and a pure
# layer that names a Qt header does not compile, since it links no Qt.
function(quotivo_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
