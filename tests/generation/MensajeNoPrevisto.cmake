# A message the benchmark has no answer for goes to stderr and is answered
# with the harmless button; the run still writes its document.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
execute_process(COMMAND "${DOCUMENTO}" ejemplo "${DIR}/ESCUELA.DAT" OUTPUT_QUIET RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the school could not be written: ${r}")
endif()
execute_process(COMMAND "${GENERACION}" generate "${DIR}/ESCUELA.DAT" "${DIR}/SALIDA.DAT" --mode PonerEditada --seed 1
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE r)
if(NOT r EQUAL 0 OR NOT EXISTS "${DIR}/SALIDA.DAT")
  message(FATAL_ERROR "the run ended with ${r}:\n${err}")
endif()
if(NOT err MATCHES "No hay sesi.+n editada")
  message(FATAL_ERROR "the message did not reach stderr:\n${err}")
endif()
if(NOT out MATCHES "\nmode PonerEditada\n")
  message(FATAL_ERROR "no figures:\n${out}")
endif()
