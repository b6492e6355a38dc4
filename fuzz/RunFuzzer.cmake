# Runs the fuzz target for a fixed time over the corpus it keeps in WORK,
# seeded with the files in SEEDS (tables, settings, templates, users).
if(NOT EXISTS ${FUZZER})
  message(FATAL_ERROR "The fuzz target was not built (see the build output): ${FUZZER}")
endif()
file(MAKE_DIRECTORY ${WORK}/corpus)
file(GLOB seeds ${SEEDS}/*.DBF ${SEEDS}/*.ini ${SEEDS}/*.ust ${SEEDS}/*.uhs ${SEEDS}/*.txt)
file(COPY ${seeds} DESTINATION ${WORK}/seeds)
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -artifact_prefix=${WORK}/ ${WORK}/corpus ${WORK}/seeds
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The fuzz target found a fault; the input is in ${WORK}")
endif()
