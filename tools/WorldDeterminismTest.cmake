# Runs the world's determinism program as built at each optimisation level and by each compiler, on
# the loader's fixture; each must print the hashes recorded here: the world scene's, then the trigger
# and creature scene's (the same as the game's tests record). Called with
# -DPROGRAMS=<program;program...> -DMAKEFIXTURE=<fixture writer> -DWORK=<scratch folder>.

file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${MAKEFIXTURE}" "${WORK}/program" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "make_loader_fixture failed with ${code}")
endif()
set(EXPECTED "hash 64cd7396
actors acd16b68")
foreach(program ${PROGRAMS})
  execute_process(COMMAND "${program}" "${WORK}/program" RESULT_VARIABLE code OUTPUT_VARIABLE out
    ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT code EQUAL 0 OR NOT out STREQUAL EXPECTED)
    message(FATAL_ERROR "${program}: exit code ${code}, printed '${out}', expected '${EXPECTED}'\n${err}")
  endif()
endforeach()
