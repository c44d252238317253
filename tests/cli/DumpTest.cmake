# tarvo-cli dump: a log prints as expected; a file that is no log fails with a message.
execute_process(COMMAND ${CLI} dump ${FIXTURES}/log-v229.bin
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${FIXTURES}/log.dump.txt expected)
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "dump of log-v229.bin (exit ${rc}, ${err}):\n${out}")
endif()

foreach(bad ${FIXTURES}/make_fixtures.py ${FIXTURES}/no-such-log.bin)
    execute_process(COMMAND ${CLI} dump ${bad}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 1 OR NOT err MATCHES "^tarvo-cli: .+\n$" OR NOT out STREQUAL "")
        message(FATAL_ERROR "dump of ${bad}: exit ${rc}, stderr '${err}', stdout '${out}'")
    endif()
endforeach()
