# Configures (once) and builds the clang build of the fuzz targets; reports a
# failure without failing the caller's build.
# Line tables make a fault's report name the lines; -O1 keeps the sanitizers'
# reports exact and compiles far quicker than -O2 with full debug information.
if(NOT EXISTS ${BINARY}/build.ninja AND NOT EXISTS ${BINARY}/Makefile)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" -DQt6_DIR=${QT_DIR}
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
# It runs as one step of the caller's build and takes that build's job count:
# the -j of the ninja or make among this script's parent processes (none
# given there: the build tool's own default, here as there).
execute_process(COMMAND sh -c [=[
p=$PPID
while [ "${p:-0}" -gt 1 ]; do
  case "$(cat /proc/$p/comm 2>/dev/null)" in
    ninja|make|gmake)
      next=
      tr '\0' '\n' < /proc/$p/cmdline | while read -r a; do
        if [ -n "$next" ]; then
          case "$a" in ''|*[!0-9]*) ;; *) echo "$a" ;; esac
          next=
          continue
        fi
        case "$a" in
          -j|--jobs) next=1 ;;
          -j*) echo "${a#-j}" ;;
          --jobs=*) echo "${a#--jobs=}" ;;
        esac
      done | tail -n 1
      exit 0 ;;
  esac
  p=$(sed -n 's/^PPid:[[:space:]]*//p' /proc/$p/status 2>/dev/null)
done
]=] OUTPUT_VARIABLE jobs OUTPUT_STRIP_TRAILING_WHITESPACE)
set(parallel)
if(jobs MATCHES "^[1-9][0-9]*$")
  set(parallel -j ${jobs})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} ${parallel} --target ${targets}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(WARNING "A fuzz target did not build; its test will fail:\n${out}")
  foreach(t IN LISTS targets)
    file(REMOVE ${BINARY}/fuzz/${t})
  endforeach()
endif()
