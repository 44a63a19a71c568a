# What `cmake --install` lays out, under any prefix:
#   <libexecdir>/vexa-registration/   the program, its tour and its helper programs
#   <libdir>/<multiarch>/vexa-registration/  the outside libraries and the sample questionnaire
#   <bindir>/vexa_receiver            the maker's registration receiver
#   <datadir>/vexa-registration/demo/ the demo product: its files and links to the
#                                     program and the libraries its settings name
#   <datadir>/applications, metainfo, icons/hicolor: the demo's menu entry
#   <mandir>/man1                     the manual pages
#   <docdir>                          README, copyright, changelog
# The programs find the libraries through a run path relative to themselves;
# a product's folder holds links to the installed program, so that the program
# runs from there (its own path is the path it was started by).
# Included last: targets that other folders define are installed when they exist.
include(GNUInstallDirs)

set(VEXA_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/vexa-registration)
# A private folder in the multiarch one, where the system's loader cache never
# looks, so the package needs no ldconfig.
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(VEXA_INSTALL_LIBRARY_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/vexa-registration)
else()
  set(VEXA_INSTALL_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR}/vexa-registration)
endif()
set(VEXA_INSTALL_DEMO_DIR ${CMAKE_INSTALL_DATADIR}/vexa-registration/demo)
set(VEXA_APPLICATION_ID org.example.VexaRegistration)

# A path under the prefix, as the install step sees it (`--prefix` may change it then).
function(vexa_installed_path variable directory)
  if(IS_ABSOLUTE "${directory}")
    set(${variable} "${directory}" PARENT_SCOPE)
  else()
    set(${variable} "\${CMAKE_INSTALL_PREFIX}/${directory}" PARENT_SCOPE)
  endif()
endfunction()

# The same under any prefix the install step is given.
file(RELATIVE_PATH library_from_program
  "${CMAKE_INSTALL_PREFIX}/${VEXA_INSTALL_PROGRAM_DIR}" "${CMAKE_INSTALL_PREFIX}/${VEXA_INSTALL_LIBRARY_DIR}")

set(programs "")
foreach(program vexa-register vexa-register-tour vexa_posting_helper vexa_library_check)
  if(TARGET ${program})
    list(APPEND programs ${program})
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN/${library_from_program}")
  endif()
endforeach()
set(libraries "")
foreach(library wirex vexalb32 vexalb32_print questionnaire)
  if(TARGET ${library})
    list(APPEND libraries ${library})
  endif()
endforeach()

install(TARGETS ${programs} RUNTIME DESTINATION ${VEXA_INSTALL_PROGRAM_DIR})
install(TARGETS ${libraries} LIBRARY DESTINATION ${VEXA_INSTALL_LIBRARY_DIR})
install(TARGETS vexa_receiver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES
    demo/vexa32.ini demo/privacy.txt demo/side.bmp demo/offer.bmp
    demo/cou_sta.ini demo/MailFax.ini demo/tour.txt
  DESTINATION ${VEXA_INSTALL_DEMO_DIR})

# The demo's folder links to what it runs and to the libraries its settings
# name; the menu entry starts its link to the program. Both are made when the
# install runs, under the prefix it has then.
vexa_installed_path(demo_dir "${VEXA_INSTALL_DEMO_DIR}")
vexa_installed_path(program_dir "${VEXA_INSTALL_PROGRAM_DIR}")
vexa_installed_path(library_dir "${VEXA_INSTALL_LIBRARY_DIR}")
set(link_targets "")
foreach(program ${programs})
  if(NOT program MATCHES "^vexa_")
    list(APPEND link_targets "${program_dir}/$<TARGET_FILE_NAME:${program}>")
  endif()
endforeach()
# The modem and print library (and its print module beside it) is found by the
# program's run path, not by name from the product's folder.
foreach(library ${libraries})
  if(NOT library MATCHES "^vexalb32")
    list(APPEND link_targets "${library_dir}/$<TARGET_FILE_NAME:${library}>")
  endif()
endforeach()
install(CODE "
set(VEXA_DEMO_DIR \"${demo_dir}\")
set(VEXA_DEMO_LINKS \"${link_targets}\")
set(VEXA_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/packaging/${VEXA_APPLICATION_ID}.desktop.in\")
set(VEXA_DESKTOP_FILE \"${PROJECT_BINARY_DIR}/packaging/${VEXA_APPLICATION_ID}.desktop\")
include(\"${PROJECT_SOURCE_DIR}/cmake/VexaInstallDemo.cmake\")
")
install(FILES ${PROJECT_BINARY_DIR}/packaging/${VEXA_APPLICATION_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(packaging/${VEXA_APPLICATION_ID}.metainfo.xml
  ${PROJECT_BINARY_DIR}/packaging/${VEXA_APPLICATION_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${VEXA_APPLICATION_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 48 64 128 256)
  install(FILES resources/icons/application/${size}x${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${VEXA_APPLICATION_ID}.png)
endforeach()
install(FILES ${VEXA_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The package's documentation folder: what Debian asks of every package.
set(VEXA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vexa-registration)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND sh -c "'${GZIP}' -9n < '${PROJECT_SOURCE_DIR}/packaging/changelog' > '${PROJECT_BINARY_DIR}/packaging/changelog.gz'"
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES README.md docs/product-settings.md packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${VEXA_DOC_DIR})
