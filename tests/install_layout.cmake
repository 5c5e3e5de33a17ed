# Installs into a scratch prefix and checks that the program and both man pages land where
# man(1) finds them.
set(prefix ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "install failed: ${rc}")
endif()
foreach(f bin/veldran share/man/man1/veldran.1 share/man/it/man1/veldran.1)
    if(NOT EXISTS ${prefix}/${f})
        message(FATAL_ERROR "missing after install: ${f}")
    endif()
endforeach()
file(READ ${prefix}/share/man/it/man1/veldran.1 italian)
if(NOT italian MATCHES "DESCRIZIONE")
    message(FATAL_ERROR "the Italian man page is not the Italian one")
endif()
file(REMOVE_RECURSE ${prefix})
