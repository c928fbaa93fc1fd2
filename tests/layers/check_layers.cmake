cmake_minimum_required(VERSION 3.20)

# Every include of the project's own headers points down: a file of a layer
# names only its own layer and the layers below it, and neither program
# names the other. Covers the headers too, which the include paths of the
# libraries only check where a source of the layer includes them. Below the
# programs no file names the programs' environment variables either: the
# programs pass them in.
#   cmake -DROOT=<tree holding src/ and the programs' folders> -P check_layers.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT not given")
endif()

set(LAYERS platform tool dialogs watt rtd)
set(below_platform platform)
set(below_tool platform tool)
set(below_dialogs platform tool dialogs)
set(below_watt platform tool dialogs watt)
set(below_rtd platform tool dialogs rtd)

set(faults "")
foreach(layer ${LAYERS})
  # The library, and the program's main beside src/.
  file(GLOB_RECURSE files ${ROOT}/src/${layer}/*.cpp ${ROOT}/src/${layer}/*.h
                          ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.h)
  foreach(f ${files})
    file(RELATIVE_PATH shown ${ROOT} ${f})
    if(NOT layer STREQUAL "watt" AND NOT layer STREQUAL "rtd")
      file(STRINGS ${f} named REGEX "KAVEX_[A-Z0-9_]+")
      foreach(line ${named})
        string(REGEX MATCH "KAVEX_[A-Z0-9_]+" var "${line}")
        list(APPEND faults "${shown} names ${var}: the program passes its variables in")
      endforeach()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" inc "${line}")
      string(FIND "${inc}" "/" slash)
      if(slash LESS 0)
        continue()  # a system header, or one beside the file
      endif()
      string(SUBSTRING "${inc}" 0 ${slash} top)
      if(top STREQUAL ".." OR top STREQUAL ".")
        list(APPEND faults "${shown} includes ${inc}: a relative path past the include path")
      elseif(top IN_LIST LAYERS AND NOT top IN_LIST below_${layer})
        list(JOIN below_${layer} ", " allowed)
        list(APPEND faults "${shown} includes ${inc}: ${layer} may use only ${allowed}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Against the layers:\n  ${text}")
endif()
message(STATUS "Every include points down")
