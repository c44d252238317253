# tarvo-cli import: an old dBase log becomes a binary log with every row; the old file
# stays as it was; a file that is no log fails with a message.
file(REMOVE ${OUT})
file(SHA256 ${FIXTURES}/old20.dbf before)
execute_process(COMMAND ${CLI} import ${FIXTURES}/old20.dbf -o ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import of old20.dbf failed (exit ${rc}): ${err}")
endif()
file(SHA256 ${FIXTURES}/old20.dbf after)
if(NOT before STREQUAL after)
    message(FATAL_ERROR "import changed old20.dbf")
endif()
execute_process(COMMAND ${CLI} dump ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
foreach(expected "SM5ABC" "SM6XYZ" "OH1AA" "JO99BM" "2003-03-05" "\t62\t" "\t241\t")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "dump of the imported log lacks '${expected}':\n${out}")
    endif()
endforeach()

execute_process(COMMAND ${CLI} import ${FIXTURES}/make_fixture.py -o ${OUT}.bad
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^tarvo-cli: ")
    message(FATAL_ERROR "import of a file that is no log: exit ${rc}, '${err}'")
endif()
