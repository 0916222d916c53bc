# Runs the world's determinism program as built at each optimisation level; each must print the hash
# recorded here. Called with -DPROGRAMS=<program;program...>.

set(EXPECTED "hash 73c4d471")
foreach(program ${PROGRAMS})
  execute_process(COMMAND "${program}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT code EQUAL 0 OR NOT out STREQUAL EXPECTED)
    message(FATAL_ERROR "${program}: exit code ${code}, printed '${out}', expected '${EXPECTED}'\n${err}")
  endif()
endforeach()
