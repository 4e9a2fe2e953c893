# cmake -DPROGRAM=... -DKIND=man|bash|zsh|fish -DOUT=file -P GenerateDocument.cmake
# Writes one document from the program's own command table.
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${PROGRAM} --generate ${KIND} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --generate ${KIND} failed: ${status}")
endif()
