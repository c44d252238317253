# tarvo-cli summary: the sheet on standard output, as the window's text and HTML files, and
# as the printed sheet in a PDF; a failure writes nothing.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/Profiles)
file(COPY ${FIXTURES}/cli/test.pro DESTINATION ${HOME}/Profiles)
set(ENV{TARVO_HOME} ${HOME})
set(ENV{TARVO_DATA_DIR} ${DATA})
set(logs ${FIXTURES}/recognition)

function(summary)
    execute_process(COMMAND ${CLI} summary ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err)
    set(rc ${rc} PARENT_SCOPE)
    set(out "${out}" PARENT_SCOPE)
    set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_ok what)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${what}: exit ${rc}: ${err}")
    endif()
endfunction()

# Standard output: the sheet's lines in UTF-8.
summary(${logs}/mt.bin --profile test)
expect_ok("mt to standard output")
string(FIND "${out}" "CONTEST SUMMARY\nContest             : SSA Månadstest\n" at)
if(NOT at EQUAL 0 OR NOT out MATCHES "\nCallsign            : SM5XYZ\n"
   OR NOT out MATCHES "\nCreated by Tarvo Ver 0.981 - 12 Januari 2008\n$")
    message(FATAL_ERROR "the MT sheet:\n${out}")
endif()

# A file's bytes hold TEXT at its beginning, its end or anywhere (file(READ) as text would
# drop the carriage returns).
function(expect_bytes file where text)
    file(READ ${file} hex HEX)
    string(HEX "${text}" want)
    string(LENGTH "${hex}" size)
    string(LENGTH "${want}" length)
    string(FIND "${hex}" "${want}" at)
    if(where STREQUAL "END")
        string(FIND "${hex}" "${want}" at REVERSE)
        math(EXPR at "${at} + ${length} - ${size}")
    endif()
    if((where STREQUAL "ANY" AND at EQUAL -1) OR (NOT where STREQUAL "ANY" AND NOT at EQUAL 0))
        message(FATAL_ERROR "${file} lacks at ${where} '${text}': ${hex}")
    endif()
endfunction()

# The text file: the same lines in Windows-1252 with CR LF.
summary(${logs}/mt.bin --profile test --format txt -o ${HOME}/mt.txt)
expect_ok("mt to a text file")
expect_bytes(${HOME}/mt.txt BEGIN "CONTEST SUMMARY\r\nContest             : SSA M")
expect_bytes(${HOME}/mt.txt END "--\r\nCreated by Tarvo Ver 0.981 - 12 Januari 2008\r\n")
file(READ ${HOME}/mt.txt hex HEX)
if(NOT hex MATCHES "^434f4e544553542053554d4d4152590d0a436f6e74657374202020202020202020202020203a20535341204de56e616473746573740d0a")
    message(FATAL_ERROR "the text file's å: ${hex}")
endif()

# The HTML file: its first and last lines around the sheet.
summary(${logs}/nac144.bin --profile test --contest NAC144MHz --format htm -o ${HOME}/nac.htm)
expect_ok("nac to an HTML file")
expect_bytes(${HOME}/nac.htm BEGIN "<HTML><BODY><PRE><FONT FACE=\"COURIER\">\r\nCONTEST SUMMARY\r\n")
expect_bytes(${HOME}/nac.htm ANY "\r\nContest       : NAC 144 MHz CW\r\n")
expect_bytes(${HOME}/nac.htm END "\r\n[ KP20   1]\r\n</FONT></PRE></BODY></HTML>\r\n")

# The printed sheet: A4, the sheet's lines.
summary(${logs}/sac.bin --profile test --format pdf -o ${HOME}/sac.pdf)
expect_ok("sac to a PDF")
execute_process(COMMAND pdftotext -layout ${HOME}/sac.pdf - OUTPUT_VARIABLE text RESULT_VARIABLE rc)
execute_process(COMMAND pdfinfo ${HOME}/sac.pdf OUTPUT_VARIABLE info)
if(NOT rc EQUAL 0 OR NOT text MATCHES "^CONTEST SUMMARY\n" OR NOT text MATCHES "End of Summary"
   OR NOT info MATCHES "595 x 842 pts")
    message(FATAL_ERROR "the PDF (${info}):\n${text}")
endif()

# Failures: a message, exit 1, nothing written.
foreach(case "${logs}/no-such.bin;--profile;test" "${logs}/mt.bin;--profile;nobody"
             "${logs}/mt.bin;--profile;test;--contest;Portabel"
             "${logs}/mt.bin;--profile;test;--contest;Nonsense")
    file(REMOVE ${HOME}/fail.txt)
    summary(${case} -o ${HOME}/fail.txt)
    if(NOT rc EQUAL 1 OR NOT err MATCHES "^tarvo-cli: " OR EXISTS ${HOME}/fail.txt)
        message(FATAL_ERROR "${case}: exit ${rc}, '${err}'")
    endif()
endforeach()
# A PDF goes to a file only; an unknown format is refused.
summary(${logs}/mt.bin --profile test --format pdf)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "pdf without -o: exit ${rc}")
endif()
summary(${logs}/mt.bin --profile test --format rtf -o ${HOME}/x.rtf)
if(NOT rc EQUAL 2 OR EXISTS ${HOME}/x.rtf)
    message(FATAL_ERROR "an unknown format: exit ${rc}")
endif()
