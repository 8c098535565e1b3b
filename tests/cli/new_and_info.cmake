# atelion-cli new / info: a new project opens back with its defaults; a broken file exits 1
# with the open message.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

execute_process(COMMAND ${CLI} new ${WORK}/p.QV3 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "new failed: ${rc}")
endif()

execute_process(COMMAND ${CLI} info ${WORK}/p.QV3 --json OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"link1Protocol\":10" OR NOT out MATCHES "\"name\":\"Window1\"")
  message(FATAL_ERROR "info --json: ${rc} ${out}")
endif()

file(WRITE ${WORK}/bad.QV3 "not a project")
execute_process(COMMAND ${CLI} info ${WORK}/bad.QV3 ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 1 OR NOT err MATCHES "Failed")
  message(FATAL_ERROR "info on a broken file: ${rc} ${err}")
endif()

execute_process(COMMAND ${CLI} info RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "info without a file should be a usage error: ${rc}")
endif()
