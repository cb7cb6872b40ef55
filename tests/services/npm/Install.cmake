# Installs the npm `soap` package (the independent SOAP peer of the web-service tests) from the npm
# registry into DEST, with the committed package.json and package-lock.json.
#   cmake -DSOURCE=<this folder> -DDEST=<build folder> -P Install.cmake
find_program(NPM npm)
if(NOT NPM)
  message(FATAL_ERROR "npm is not installed: the SOAP conformance tests need it (Debian package npm)")
endif()
file(MAKE_DIRECTORY "${DEST}")
file(COPY "${SOURCE}/package.json" "${SOURCE}/package-lock.json" DESTINATION "${DEST}")
execute_process(COMMAND "${NPM}" install --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY "${DEST}" RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT EXISTS "${DEST}/node_modules/soap/package.json")
  message(FATAL_ERROR "npm install of the soap package failed (${result}): the npm registry must be reachable")
endif()
