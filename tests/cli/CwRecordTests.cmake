# cw-record keys in real time: the expressions leave each edge up to 10 ms of lateness.
add_test(NAME cli_cw_record_keys_a_dot COMMAND tarvo-cli cw-record E --speed 600)
set_tests_properties(cli_cw_record_keys_a_dot PROPERTIES
    PASS_REGULAR_EXPRESSION "^[0-9]?[0-9]?[0-9]?[0-9] DTR 1\n1[0-9][0-9][0-9][0-9] DTR 0\n$")
# At 600 characters a minute a dot is 10 ms: the dot of E, its element pause and the
# character pause, then the dash of T at weight 5.
add_test(NAME cli_cw_record_weight_and_character_pause
    COMMAND tarvo-cli cw-record et --speed 600 --weight 5)
set_tests_properties(cli_cw_record_weight_and_character_pause PROPERTIES
    PASS_REGULAR_EXPRESSION
    "^[0-9]?[0-9]?[0-9]?[0-9] DTR 1\n1[0-9][0-9][0-9][0-9] DTR 0\n4[0-9][0-9][0-9][0-9] DTR 1\n9[0-9][0-9][0-9][0-9] DTR 0\n$")

# A refused option is named in the message and nothing is keyed.
function(tarvo_cw_record_refuses name option value message)
    add_test(NAME cli_cw_record_refuses_${name} COMMAND tarvo-cli cw-record E ${option} ${value})
    set_tests_properties(cli_cw_record_refuses_${name} PROPERTIES
        PASS_REGULAR_EXPRESSION "^tarvo-cli: ${message} " FAIL_REGULAR_EXPRESSION "DTR")
endfunction()
tarvo_cw_record_refuses(speed_below_10 --speed 9 "ogiltig fart 9")
tarvo_cw_record_refuses(speed_not_a_number --speed fast "ogiltig fart fast")
tarvo_cw_record_refuses(weight_not_a_number --weight tung "ogiltig vikt tung")
tarvo_cw_record_refuses(weight_zero --weight 0 "ogiltig vikt 0")
add_test(NAME cli_cw_record_refuses_a_missing_text COMMAND tarvo-cli cw-record --speed 100)
set_tests_properties(cli_cw_record_refuses_a_missing_text PROPERTIES WILL_FAIL TRUE)
