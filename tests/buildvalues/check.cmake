# Configures and builds the build-values project with awkward values (quotes, backslashes, the
# end of a raw string, a semicolon, Cyrillic letters) and checks that each arrives unchanged,
# in the program and in the JSON file for the scripts.
# cmake -DSOURCE=<this folder> -DBINARY=<scratch folder> -DGENERATOR=<generator> -P check.cmake
file(REMOVE_RECURSE "${BINARY}")
file(MAKE_DIRECTORY "${BINARY}")
# The values go in through a cache file, as bracket arguments: no shell and no list splitting
# stand between them and the cache.
set(preload "")
set(value_KEVRAN_DB_PASSWORD_TEXT [==[Ж\"q'\)"\n;$x#{}]==])
set(value_KEVRAN_DB_PASSWORD_KEY [==[-7]==])
set(value_KEVRAN_DB_HOST_INTERNET [==[db"host\]==])
set(value_KEVRAN_MAIL_PASSWORD [==[p)"ass\x41\]==])
set(value_KEVRAN_MAIL_DISPLAY_NAME [==[Центр "Кевран" )" \n]==])
set(value_KEVRAN_MAIL_CA_FILE [==[C:\certs\"ca".pem]==])
set(value_KEVRAN_WEBSITE_URL [==[https://kevran.example/?a=1&b="2"]==])
set(names KEVRAN_DB_PASSWORD_TEXT KEVRAN_DB_PASSWORD_KEY KEVRAN_DB_HOST_INTERNET KEVRAN_MAIL_PASSWORD
          KEVRAN_MAIL_DISPLAY_NAME KEVRAN_MAIL_CA_FILE KEVRAN_WEBSITE_URL)
foreach(name IN LISTS names)
    string(APPEND preload "set(${name} [====[${value_${name}}]====] CACHE STRING \"\")\n")
endforeach()
# The shared account's password is built in only in the unsafe mode that keeps it.
string(APPEND preload "set(KEVRAN_DB_SHARED_ACCOUNT_UNSAFE ON CACHE BOOL \"\")\n")
file(WRITE "${BINARY}/preload.cmake" "${preload}")

execute_process(COMMAND ${CMAKE_COMMAND} -C ${BINARY}/preload.cmake -S ${SOURCE} -B ${BINARY}/build -G ${GENERATOR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configure failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}/build
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "build failed:\n${output}")
endif()
execute_process(COMMAND ${BINARY}/build/print-build-values
                RESULT_VARIABLE result OUTPUT_VARIABLE printed ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "print-build-values failed:\n${output}")
endif()

set(failures "")
foreach(name IN LISTS names)
    string(HEX "${value_${name}}" hex)
    if(NOT printed MATCHES "(^|\n)${name}=${hex}\n")
        string(APPEND failures "${name}: expected ${hex}\n")
    endif()
endforeach()
# Values left at their defaults arrive too.
string(HEX "127.0.0.1" loopback)
if(NOT printed MATCHES "(^|\n)KEVRAN_DB_HOST_INTRANET=${loopback}\n")
    string(APPEND failures "KEVRAN_DB_HOST_INTRANET: the default did not arrive\n")
endif()

file(READ "${BINARY}/build/db-connection.json" json)
string(JSON text ERROR_VARIABLE jsonError GET "${json}" passwordText)
if(jsonError)
    string(APPEND failures "db-connection.json does not parse: ${jsonError}\n")
elseif(NOT text STREQUAL value_KEVRAN_DB_PASSWORD_TEXT)
    string(APPEND failures "db-connection.json: passwordText is \"${text}\"\n")
endif()
string(JSON host GET "${json}" internetHost)
if(NOT host STREQUAL value_KEVRAN_DB_HOST_INTERNET)
    string(APPEND failures "db-connection.json: internetHost is \"${host}\"\n")
endif()

if(failures)
    message(FATAL_ERROR "values changed on their way into the program:\n${failures}printed:\n${printed}")
endif()
message(STATUS "every value arrived unchanged")
