cmake_minimum_required(VERSION 3.22)

# Checks every #include "..." under SOURCE_DIR against the layers of
# docs/ARCHITECTURE.md: a unit may include itself and the units listed for it,
# nothing else. Run as: cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The unit a path below src/ belongs to; the first pattern that matches wins.
set(UNIT_PATTERNS
  "^platform/" platform
  "^files/" files
  "^elements/text/" text_elements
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

# What each unit may include besides itself.
set(ALLOW_platform "")
set(ALLOW_files platform)
set(ALLOW_elements platform files)
set(ALLOW_controls platform)
set(ALLOW_text_elements platform files elements controls)
set(ALLOW_design platform files elements)
set(ALLOW_element_classes platform files elements text_elements)
set(ALLOW_card platform files elements controls text_elements design element_classes)
set(ALLOW_printengine platform)
set(ALLOW_printing_core platform printengine)
set(ALLOW_printing_dialogs platform controls printengine printing_core)
set(ALLOW_settings platform printing_core)
set(ALLOW_batch platform files elements design element_classes printengine printing_core settings)
set(ALLOW_shell platform files elements controls text_elements design element_classes card printengine
    printing_core printing_dialogs settings)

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
    if(NOT other IN_LIST ALLOW_${unit})
      list(APPEND faults "${source} (${unit}) may not include ${included} (${other})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "${checked} includes of ${SOURCE_DIR} keep to the layers")
