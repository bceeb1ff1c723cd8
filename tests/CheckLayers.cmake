cmake_minimum_required(VERSION 3.22)

# Checks every #include "..." under SOURCE_DIR against the layers of
# docs/ARCHITECTURE.md: a unit may include itself, the platform and the units
# whose libraries its own library links, nothing else.
# Run as: cmake -DSOURCE_DIR=<src> -DLAYERS_FILE=<file> -P CheckLayers.cmake

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The unit a path below src/ belongs to; the first pattern that matches wins.
set(UNIT_PATTERNS
  "^platform/" platform
  "^files/" files
  "^richtext/" richtext
  "^elements/text/" text_elements
  "^elements/styled/" styled_elements
  "^elements/richtext/" rich_element
  "^elements/" elements
  "^controls/" controls
  "^design/ElementClasses\\." element_classes
  "^design/Gbcpanel32\\." card
  "^design/" design
  "^printengine/" printengine
  "^printing/(CardSheetLayout|CardSheetRun|PredefinedLayouts)\\." printing_core
  "^printing/" printing_dialogs
  "^app/Preferences\\." settings
  "^app/Batch" batch
  "^app/" shell
)

# What each unit may include besides itself and platform: the libraries its
# CMake library links, written by tests/CMakeLists.txt into LAYERS_FILE.
if(NOT LAYERS_FILE)
  message(FATAL_ERROR "LAYERS_FILE is not set")
endif()
include(${LAYERS_FILE})

function(unit_of path out)
  set(patterns ${UNIT_PATTERNS})
  list(LENGTH patterns n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET patterns ${i} pattern)
    list(GET patterns ${j} unit)
    if(path MATCHES "${pattern}")
      set(${out} ${unit} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  unit_of("${source}" unit)
  if(unit STREQUAL "")
    list(APPEND faults "${source}: belongs to no layer")
    continue()
  endif()
  get_filename_component(folder "${source}" DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    if(included MATCHES "\\.moc$")
      continue()
    endif()
    # A plain name is a neighbour in the same folder.
    if(NOT included MATCHES "/")
      set(included "${folder}/${included}")
    endif()
    math(EXPR checked "${checked} + 1")
    if(NOT EXISTS ${SOURCE_DIR}/${included})
      list(APPEND faults "${source}: includes ${included}, which is not a source of the program")
      continue()
    endif()
    unit_of("${included}" other)
    if(other STREQUAL unit)
      continue()
    endif()
    if(NOT other STREQUAL "platform" AND NOT other IN_LIST ALLOW_${unit})
      list(APPEND faults "${source} (${unit}) may not include ${included} (${other})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "${checked} includes of ${SOURCE_DIR} keep to the layers")
