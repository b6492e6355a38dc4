# Installs the build into a fresh prefix and checks that the programs, the
# supplied files, the desktop entry and the icon are where a desktop and the
# program look for them; the entry is validated when the validator is there.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(f bin/kem-plovix-pc bin/kem-handheld
          share/kem-plovix-pc/Install/KEMORHDR.DBF share/kem-plovix-pc/Install/Graphics/kem1.ico
          share/kem-plovix-pc/Install/Plovix_Help.chm
          share/applications/kem-plovix-pc.desktop
          share/icons/hicolor/256x256/apps/kem-plovix-pc.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/kem-plovix-pc/Install/HSStatus.dat)
  message(FATAL_ERROR "a status file of a data set was installed")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/kem-plovix-pc.desktop RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the desktop entry is not valid")
  endif()
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "install into a prefix: complete")
