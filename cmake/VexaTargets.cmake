# One target per folder. Every library gets a vexa:: alias, so a misspelt
# dependency fails when the project is configured, and it publishes the
# project root as its include directory: headers are named from the root
# ("settings/registration_context.h"), and only a target that links a library
# can include its headers.
function(vexa_add_library name)
  add_library(${name} ${ARGN})
  add_library(vexa::${name} ALIAS ${name})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  else()
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
  endif()
endfunction()

# Executables and tests name their headers from the root as well.
function(vexa_add_executable name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
