# tarvo-cli calendar: the three calendars' rows, and every refused argument list.
function(run name rc_wanted)
    execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL rc_wanted)
        message(FATAL_ERROR "${name}: exit ${rc} (wanted ${rc_wanted}), stderr '${err}', stdout:\n${out}")
    endif()
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal name got wanted)
    if(NOT got STREQUAL wanted)
        message(FATAL_ERROR "${name}: got\n'${got}'\nwanted\n'${wanted}'")
    endif()
endfunction()

run("mt 2008" 0 calendar mt 2008)
expect_equal("mt 2008" "${out}" "Januari\t2008-01-13\t14:00 - 15.00\t15:15 - 16:15
Februari\t2008-02-17\t15:15 - 16:15\t14:00 - 15.00
Mars\t2008-03-16\t14:00 - 15.00\t15:15 - 16:15
April\t2008-04-13\t15:15 - 16:15\t14:00 - 15.00
Maj\t2008-05-18\t14:00 - 15.00\t15:15 - 16:15
Juni\t2008-06-15\t15:15 - 16:15\t14:00 - 15.00
Juli\t2008-07-13\t14:00 - 15.00\t15:15 - 16:15
Augusti\t2008-08-17\t15:15 - 16:15\t14:00 - 15.00
September\t2008-09-14\t14:00 - 15.00\t15:15 - 16:15
Oktober\t2008-10-12\t15:15 - 16:15\t14:00 - 15.00
November\t2008-11-16\t14:00 - 15.00\t15:15 - 16:15
December\t2008-12-14\t15:15 - 16:15\t14:00 - 15.00
")

run("nac144 2008" 0 calendar nac144 2008)
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(LENGTH lines count)
expect_equal("nac144 rows" "${count}" "12")
list(GET lines 0 first)
expect_equal("nac144 January" "${first}" "Januari\t2008-01-01\t19:00 - 23:00\t19:00 - 23.00\n")
list(GET lines 9 october)
expect_equal("nac144 October" "${october}" "Oktober\t2008-10-07\t19:00 - 23:00\t19:00 - 23.00\n")

run("nac28 1900" 0 calendar nac28 1900)
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(GET lines 0 first)
expect_equal("nac28 January 1900" "${first}" "Januari\t1900-01-04\n")
list(GET lines 11 last)
expect_equal("nac28 December 1900" "${last}" "December\t1900-12-06\n")

run("nac28 9999" 0 calendar nac28 9999)
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(GET lines 11 last)
expect_equal("nac28 December 9999" "${last}" "December\t9999-12-02\n")

foreach(bad "mt;1899" "mt;10000" "mt;20" "mt;02008" "mt;+2008" "mt;2008x" "mt;" "sac;2008"
            "MT;2008" "mt" "mt;2008;extra" "")
    run("calendar ${bad}" 2 calendar ${bad})
    expect_equal("calendar ${bad} stdout" "${out}" "")
    if(err STREQUAL "")
        message(FATAL_ERROR "calendar ${bad}: nothing on standard error")
    endif()
endforeach()
