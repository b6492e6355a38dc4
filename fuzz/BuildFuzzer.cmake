# Configures (once) and builds the clang build of the fuzz targets; reports a
# failure without failing the caller's build.
if(NOT EXISTS ${BINARY}/build.ninja AND NOT EXISTS ${BINARY}/Makefile)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQt6_DIR=${QT_DIR}
            -DKEM_FUZZ=ON -DKEM_BUILD_TESTS=OFF -DKEM_BUILD_BENCH=OFF
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(WARNING "The fuzz build could not be configured; its test will fail")
    file(REMOVE_RECURSE ${BINARY})
    return()
  endif()
endif()
set(targets)
foreach(name IN LISTS TARGETS)
  list(APPEND targets kem-fuzz-${name})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target ${targets}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(WARNING "A fuzz target did not build; its test will fail:\n${out}")
  foreach(t IN LISTS targets)
    file(REMOVE ${BINARY}/fuzz/${t})
  endforeach()
endif()
