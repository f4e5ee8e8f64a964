# When cross-building, the build-time tools cannot run from this build: they come from a build
# of the same source for the build machine, whose folder WHEELVIEW_HOST_TOOLS_DIR names
# (scripts/build-windows.sh makes it).
#
# wheelview_import_host_tool(<name> <folder in the host build>) defines <name> as that tool.
function(wheelview_import_host_tool name folder)
  if(NOT WHEELVIEW_HOST_TOOLS_DIR)
    message(FATAL_ERROR "cross-building needs -DWHEELVIEW_HOST_TOOLS_DIR=<a build for this machine with ${name}>")
  endif()
  add_executable(${name} IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${WHEELVIEW_HOST_TOOLS_DIR}/${folder}/${name})
endfunction()
