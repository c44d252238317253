# tarvo-cli dump, info, export and import on files that are no log: each command tells
# why with one line on stderr and exits 1; none aborts, blocks or writes its output.
set(dir ${WORK}/bad-inputs)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})

# The inputs, each under a ".bin" name for the log readers and a ".log" name for import.
function(make_input name)
    foreach(ext bin log)
        set(path ${dir}/${name}.${ext})
        set(rc 0)
        if(name STREQUAL "folder")
            file(MAKE_DIRECTORY ${path})
        elseif(name STREQUAL "fifo")
            execute_process(COMMAND mkfifo ${path} RESULT_VARIABLE rc)
        elseif(name STREQUAL "unreadable")
            file(WRITE ${path} "START-OF-LOG: 3.0\n")
            execute_process(COMMAND chmod 000 ${path} RESULT_VARIABLE rc)
        elseif(name STREQUAL "empty")
            file(WRITE ${path} "")
        elseif(name STREQUAL "truncated")
            execute_process(COMMAND head -c 300 ${FIXTURES}/logstore/log-v251.bin
                            OUTPUT_FILE ${path} RESULT_VARIABLE rc)
        elseif(name STREQUAL "random")
            # The signature, then bytes that are anything but a log.
            execute_process(COMMAND sh -c "printf TPF0; head -c 5000 '${CLI}' | tail -c 3000"
                            OUTPUT_FILE ${path} RESULT_VARIABLE rc)
        elseif(name STREQUAL "text")
            file(WRITE ${path} "Hej!\r\nDetta är ingen logg.\r\n")
        endif()
        if(rc)
            message(FATAL_ERROR "cannot make ${path}")
        endif()
    endforeach()
endfunction()

set(inputs folder fifo empty truncated random text)
# Root reads a file whatever its mode.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
    list(APPEND inputs unreadable)
endif()

foreach(input ${inputs})
    make_input(${input})
    set(bin ${dir}/${input}.bin)
    set(log ${dir}/${input}.log)
    foreach(command "dump;${bin}" "info;${bin}" "export;--format;adif;${bin};-o;${dir}/out.adi"
                    "import;${log};-o;${dir}/out.bin")
        execute_process(COMMAND ${CLI} ${command} TIMEOUT 20
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 1 OR NOT err MATCHES "^tarvo-cli: [^\n]+\n$" OR NOT out STREQUAL "")
            message(FATAL_ERROR "${command}: exit ${rc}, stderr '${err}', stdout '${out}'")
        endif()
        if(EXISTS ${dir}/out.adi OR EXISTS ${dir}/out.bin)
            message(FATAL_ERROR "${command}: wrote its output")
        endif()
        message(STATUS "${command}: ${err}")
    endforeach()
endforeach()

# The text tells what is wrong with each file.
foreach(case "dump;folder.bin;är en mapp, inte en fil" "info;fifo.bin;är en FIFO, inte en fil"
             "import;text.log;: filen är ingen Cabrillologg" "import;empty.log;: filen är ingen Cabrillologg"
             "dump;empty.bin;Filen är ingen loggfil")
    list(GET case 0 command)
    list(GET case 1 input)
    list(GET case 2 expected)
    if(command STREQUAL "import")
        execute_process(COMMAND ${CLI} import ${dir}/${input} -o ${dir}/out.bin ERROR_VARIABLE err)
    else()
        execute_process(COMMAND ${CLI} ${command} ${dir}/${input} ERROR_VARIABLE err)
    endif()
    string(FIND "${err}" "${dir}/${input}" named)
    string(FIND "${err}" "${expected}" told)
    if(named EQUAL -1 OR told EQUAL -1)
        message(FATAL_ERROR "${command} ${input}: '${err}' lacks the path or '${expected}'")
    endif()
endforeach()
file(REMOVE_RECURSE ${dir})
