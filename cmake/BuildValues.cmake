# The values built into the program: the database profiles, the mail account and the centre's
# addresses, all CMake cache variables (KEVRAN_*). Any text may be given, quotes, backslashes
# and parentheses included: the generated headers hold each text as a sequence of character
# codes, never pasted into a literal, and the JSON file for the scripts escapes it.

# kevran_c_string(<out> <value>): a C++ string literal of the value's UTF-8 bytes, each written
# as a hex escape ("\x4f\x6c"), so that no character of the value can end or change it.
function(kevran_c_string out value)
    string(HEX "${value}" hex)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
    set(${out} "\"${escaped}\"" PARENT_SCOPE)
endfunction()

# kevran_json_string(<out> <value>): the value as a JSON string, quotes included.
function(kevran_json_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(REPLACE "\n" "\\n" value "${value}")
    string(REPLACE "\r" "\\r" value "${value}")
    string(REPLACE "\t" "\\t" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# kevran_utf8_length(<out> <value>): the number of characters (not bytes) of a UTF-8 text.
function(kevran_utf8_length out value)
    string(HEX "${value}" hex)
    string(REGEX MATCHALL "[0-9a-f][0-9a-f]" bytes "${hex}")
    set(count 0)
    foreach(byte IN LISTS bytes)
        # Continuation bytes (80-bf) belong to the character before them.
        if(NOT byte MATCHES "^[89ab]")
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    set(${out} ${count} PARENT_SCOPE)
endfunction()

function(kevran_require_integer name)
    if(NOT "${${name}}" MATCHES "^-?[0-9]+$")
        message(FATAL_ERROR "${name} must be a whole number, not \"${${name}}\"")
    endif()
endfunction()

# Declares the cache variables with their defaults, checks them and sets, for each, <name>_C
# (the C++ literal) and, where the scripts need it, <name>_JSON.
macro(kevran_build_values)
    # Connection profiles. The defaults point at loopback, so the demo database started by
    # run.sh works out of the box; a build for the centre sets the real hosts.
    set(KEVRAN_DB_HOST_INTERNET "127.0.0.1" CACHE STRING "Database server, profile 0 (Internet)")
    set(KEVRAN_DB_PORT_INTERNET "17001" CACHE STRING "Database port, profile 0 (Internet)")
    set(KEVRAN_DB_HOST_INTRANET "127.0.0.1" CACHE STRING "Database server, profile 1 (intranet)")
    set(KEVRAN_DB_PORT_INTRANET "3306" CACHE STRING "Database port, profile 1 (intranet)")
    # The base database. Each coordinator signs in with his own database account to the
    # views database <base>_school, which shows him only his school; before that the program
    # is connected as <base>_signin, whose password is its name: no secret, it reads nothing
    # of any school (see db/school.sql and the README's security section).
    set(KEVRAN_DB_DATABASE "olimp" CACHE STRING "Base database of the region (the coordinators' views are in <base>_school)")
    if(NOT KEVRAN_DB_DATABASE MATCHES "^[A-Za-z0-9_]+$")
        message(FATAL_ERROR "KEVRAN_DB_DATABASE may hold only letters, digits and _")
    endif()
    # UNSAFE: the old mode for a centre that has not migrated. Every copy of the program holds
    # the password of one account that reads and changes every school's data.
    option(KEVRAN_DB_SHARED_ACCOUNT_UNSAFE "UNSAFE: sign in through one shared database account whose password is built into the program" OFF)
    # The shared account's password, built in only with KEVRAN_DB_SHARED_ACCOUNT_UNSAFE (the test
    # fixtures still create that account for the tests that work on the tables themselves).
    # Kept obfuscated: 16 characters, each the password's character plus the key.
    set(KEVRAN_DB_PASSWORD_TEXT "Rolps0Nhyudq5359" CACHE STRING "Obfuscated database password (16 characters)")
    set(KEVRAN_DB_PASSWORD_KEY "3" CACHE STRING "Key of the obfuscated database password")
    # TLS to the database server: required, and the server's certificate checked (its
    # authority, its dates and its host name) against the system's authorities, or against a
    # CA file (absolute, or relative to the executable's folder). A build that takes any
    # certificate, or none, must ask for it by this name.
    option(KEVRAN_DB_TLS_VERIFY_NOTHING_UNSAFE "UNSAFE: take any database server, with any certificate or none" OFF)
    # The former switch (checking was once only asked for) is no longer read.
    unset(KEVRAN_DB_TLS_REQUIRED CACHE)
    if(KEVRAN_DB_TLS_VERIFY_NOTHING_UNSAFE)
        set(KEVRAN_DB_TLS_VERIFIED OFF)
    else()
        set(KEVRAN_DB_TLS_VERIFIED ON)
    endif()
    set(KEVRAN_DB_TLS_CA_FILE "" CACHE STRING "Certificate authorities the database server's certificate is checked against")
    if(KEVRAN_DB_TLS_CA_FILE MATCHES ";")
        # The driver's connect options are separated by ';'.
        message(FATAL_ERROR "KEVRAN_DB_TLS_CA_FILE may not contain ';'")
    endif()

    # Outgoing mail and the centre's web addresses. The defaults are placeholders: a build for
    # the centre sets its provider's server, the olympiad mailbox and its password. Tests point
    # the mail profile at their own server.
    set(KEVRAN_MAIL_SERVER "127.0.0.1" CACHE STRING "SMTP server of the centre's mailbox (implicit TLS)")
    set(KEVRAN_MAIL_PORT "465" CACHE STRING "SMTP port (implicit TLS)")
    set(KEVRAN_MAIL_MAILBOX "olimp@kevran.example" CACHE STRING "The centre's mailbox: login and sender address")
    set(KEVRAN_MAIL_PASSWORD "Kevran0lympMail2026x" CACHE STRING "Password of the centre's mailbox (built in only with KEVRAN_DB_SHARED_ACCOUNT_UNSAFE)")
    set(KEVRAN_MAIL_DISPLAY_NAME "Образовательный центр \"Кевран\"" CACHE STRING "Sender name of the mail")
    set(KEVRAN_MAIL_CA_FILE "" CACHE STRING "Certificate authorities to check the mail server with (empty: the system's)")
    set(KEVRAN_WEBSITE_URL "https://kevran.example/" CACHE STRING "The centre's public website")
    set(KEVRAN_FILE_SERVER_PORT "17002" CACHE STRING "Port of the centre's file server (host of the Internet profile)")

    kevran_utf8_length(_kevran_pwlen "${KEVRAN_DB_PASSWORD_TEXT}")
    if(NOT _kevran_pwlen EQUAL 16)
        message(FATAL_ERROR "KEVRAN_DB_PASSWORD_TEXT must be 16 characters long, not ${_kevran_pwlen}")
    endif()
    foreach(_kevran_number IN ITEMS KEVRAN_DB_PORT_INTERNET KEVRAN_DB_PORT_INTRANET KEVRAN_DB_PASSWORD_KEY
                                    KEVRAN_MAIL_PORT KEVRAN_FILE_SERVER_PORT)
        kevran_require_integer(${_kevran_number})
    endforeach()
    foreach(_kevran_text IN ITEMS KEVRAN_DB_HOST_INTERNET KEVRAN_DB_PORT_INTERNET KEVRAN_DB_HOST_INTRANET
                                  KEVRAN_DB_PORT_INTRANET KEVRAN_DB_PASSWORD_TEXT KEVRAN_MAIL_SERVER
                                  KEVRAN_MAIL_MAILBOX KEVRAN_MAIL_PASSWORD KEVRAN_MAIL_DISPLAY_NAME
                                  KEVRAN_MAIL_CA_FILE KEVRAN_WEBSITE_URL KEVRAN_DB_TLS_CA_FILE)
        kevran_c_string(${_kevran_text}_C "${${_kevran_text}}")
    endforeach()
    # Secrets are built in only in the unsafe shared mode: with personal accounts the server
    # checks the coordinators' passwords and the centre's mail sender holds the mailbox's.
    # <name>_CONFIGURED_C keeps the configured value for the test that looks for it in the program.
    kevran_c_string(KEVRAN_MAIL_PASSWORD_CONFIGURED_C "${KEVRAN_MAIL_PASSWORD}")
    kevran_c_string(KEVRAN_DB_PASSWORD_TEXT_CONFIGURED_C "${KEVRAN_DB_PASSWORD_TEXT}")
    if(NOT KEVRAN_DB_SHARED_ACCOUNT_UNSAFE)
        kevran_c_string(KEVRAN_DB_PASSWORD_TEXT_C "")
        kevran_c_string(KEVRAN_MAIL_PASSWORD_C "")
    endif()
    kevran_c_string(KEVRAN_DB_DATABASE_C "${KEVRAN_DB_DATABASE}")
    foreach(_kevran_text IN ITEMS KEVRAN_DB_HOST_INTERNET KEVRAN_DB_HOST_INTRANET KEVRAN_DB_PASSWORD_TEXT)
        kevran_json_string(${_kevran_text}_JSON "${${_kevran_text}}")
    endforeach()
endmacro()
