# Fails when a file of the UI layer includes a folder above its own. The layer's folders depend one
# way: forms -> controls -> graphics (and jpeg) -> the platform interface and its backends ->
# classes; nothing in ui/ includes the program in app/.
# Run as: cmake -DROOT=<source tree> -P CheckLayering.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering: ROOT is not set")
endif()

set(allowed_classes  classes)
set(allowed_platform classes platform)
set(allowed_graphics classes platform graphics)
set(allowed_jpeg     classes platform graphics jpeg)
set(allowed_controls classes platform graphics controls)
set(allowed_forms    classes platform graphics jpeg controls forms)

set(violations "")
foreach(folder classes platform graphics jpeg controls forms)
  file(GLOB_RECURSE sources "${ROOT}/ui/${folder}/*.h" "${ROOT}/ui/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(ui|app)/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
      string(REGEX MATCH "^(ui/[^/]+|app)" top "${included}")
      string(REGEX REPLACE "^ui/" "" top "${top}")
      if(NOT top IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND violations "\n  ${shown} includes \"${included}\" (ui/${folder} may include: ${allowed_${folder}})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "The UI layer's folders include upwards:${violations}")
endif()
