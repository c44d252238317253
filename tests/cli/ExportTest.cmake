# tarvo-cli export writes each format from a log with the profile's station data; a
# Cabrillo file written so reads back with import; an unknown format fails.
file(REMOVE_RECURSE ${HOME})
file(MAKE_DIRECTORY ${HOME}/Profiles)
file(COPY ${FIXTURES}/cli/test.pro DESTINATION ${HOME}/Profiles)
set(ENV{TARVO_HOME} ${HOME})
set(ENV{TARVO_DATA_DIR} ${DATA})

function(expect_export format log out)
    execute_process(COMMAND ${CLI} export --format ${format} ${log} --profile test -o ${out}
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "export ${format} failed (exit ${rc}): ${err}")
    endif()
    file(READ ${out} text)
    # ";" separates CMake's list items: the expected texts write it "|".
    string(REPLACE ";" "|" text "${text}")
    foreach(expected ${ARGN})
        string(FIND "${text}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${format} export lacks '${expected}':\n${text}")
        endif()
    endforeach()
endfunction()

# An MT CW log with frequencies and numbers: the old dBase fixture, converted.
set(mt ${HOME}/old.bin)
execute_process(COMMAND ${CLI} import ${FIXTURES}/oldlog/old20.dbf -o ${mt} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import of old20.dbf failed")
endif()
expect_export(cabrillo ${mt} ${HOME}/mt.log "START-OF-LOG: 3.0\nCONTEST: SSA-MT-CW\n"
              "CALLSIGN: SM5XYZ\n" "NAME: Kalle Anka\n" "ADDRESS: 147 30 Tumba\n"
              "QSO:  3525 CW 2003-03-05 1402 SM5XYZ" "END-OF-LOG:")
# New countries counted as the window counts them: the country marks in field 14.
expect_export(edi ${FIXTURES}/recognition/nac144.bin ${HOME}/nac.edi "[REG1TEST|1]\n"
              "PCall=SM5XYZ\n" "PWWLo=JO89WK\n" "QSORecords|" "CDXCs=2|0|0\n"
              "|OH2BBB|1|599||599|||KP20LE|405||N|N|\n")
expect_export(adif ${mt} ${HOME}/mt.adi "<EOH>" "<CALL:")
expect_export(csv ${mt} ${HOME}/mt.csv ",")
expect_export(txt ${mt} ${HOME}/mt.txt "SM5XYZ")
expect_export(html ${mt} ${HOME}/mt.htm "<")
expect_export(xml ${mt} ${HOME}/mt.xml "<?xml")

# The Cabrillo file reads back into the same number of QSOs.
execute_process(COMMAND ${CLI} import ${HOME}/mt.log -o ${HOME}/back.bin
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import of the exported Cabrillo file failed (exit ${rc}): ${err}")
endif()
execute_process(COMMAND ${CLI} info ${HOME}/back.bin OUTPUT_VARIABLE info)
if(NOT info MATCHES "Antal QSO: 3\n")
    message(FATAL_ERROR "the Cabrillo file read back:\n${info}")
endif()

execute_process(COMMAND ${CLI} export --format rtf ${mt} --profile test
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "okänt format")
    message(FATAL_ERROR "an unknown format: exit ${rc}, '${err}'")
endif()

# A SAC Cabrillo file imported takes its distances from the current profile's locator.
file(WRITE ${HOME}/IniFiles/mt_main.ini "[User]\r\nProfil=.\\Profiles\\test.pro\r\n")
execute_process(COMMAND ${CLI} import ${FIXTURES}/cabrillo/sac.log -o ${HOME}/sac.bin
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "import of sac.log failed (exit ${rc}): ${err}")
endif()
execute_process(COMMAND ${CLI} dump ${HOME}/sac.bin OUTPUT_VARIABLE dump)
if(NOT dump MATCHES "\tOH1AB\t[^\n]*\t14025000\t437[.]")
    message(FATAL_ERROR "OH1AB is not 437 km from the profile's JO89WK:\n${dump}")
endif()

# An unknown command is named, with the commands listed.
execute_process(COMMAND ${CLI} nonsense RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "^tarvo-cli: okänt kommando: nonsense\n.*export --format")
    message(FATAL_ERROR "an unknown command: exit ${rc}, '${err}'")
endif()
