# The manual pages, written once in scdoc's format in docs/man/ and built into
# compressed man(7) pages in the build folder, which cmake/VexaInstall.cmake
# installs. The date on them is the project's, so that a build is reproducible.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
set(VEXA_MAN_PAGES "")
foreach(page vexa-register.1 vexa_receiver.1)
  set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.scd)
  set(output ${PROJECT_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND sh -c "SOURCE_DATE_EPOCH=${VEXA_RELEASE_EPOCH} '${SCDOC}' < '${source}' | '${GZIP}' -9n > '${output}'"
    DEPENDS ${source}
    COMMENT "Building the manual page ${page}"
    VERBATIM)
  list(APPEND VEXA_MAN_PAGES ${output})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${VEXA_MAN_PAGES})
