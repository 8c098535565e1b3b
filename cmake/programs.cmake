# Installs a program into bin/ and generates its man page from its own --help text, so the
# manual never says other than the program; the page is installed compressed, as Debian wants
# it. One call per program:
#   atelion_install_program(TARGET "one-line summary")
include(GNUInstallDirs)
set(ATELION_MAN_DIR ${CMAKE_BINARY_DIR}/man)

function(atelion_install_program target summary)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(page ${ATELION_MAN_DIR}/${target}.1)
  add_custom_command(
    OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target}
            -DSUMMARY=${summary} -DVERSION=${PROJECT_VERSION} -DOUT=${page}
            -P ${CMAKE_SOURCE_DIR}/cmake/help_to_man.cmake
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/help_to_man.cmake
    COMMENT "Writing the man page of ${target} from its --help"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page})
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
