# Stages the web build's output folder: page, one style sheet and one bundled ES-module script.
# A source that does not exist yet is replaced by a minimal stand-in so the console still builds.
#   cmake -DWEB_DIR=<web> -DDIST_DIR=<dist> -DESBUILD=<esbuild> -P stage_web.cmake
file(REMOVE_RECURSE "${DIST_DIR}")
file(MAKE_DIRECTORY "${DIST_DIR}/assets")

if(EXISTS "${WEB_DIR}/index.html")
  file(COPY_FILE "${WEB_DIR}/index.html" "${DIST_DIR}/index.html")
else()
  file(WRITE "${DIST_DIR}/index.html" [=[<!doctype html>
<html lang="en">
  <head>
    <meta charset="UTF-8" />
    <title>Quorvel Pro</title>
    <link rel="stylesheet" crossorigin href="/assets/index.css" />
    <script type="module" crossorigin src="/assets/index.js"></script>
  </head>
  <body><main id="app"></main></body>
</html>
]=])
endif()

if(EXISTS "${WEB_DIR}/style.css")
  file(COPY_FILE "${WEB_DIR}/style.css" "${DIST_DIR}/assets/index.css")
else()
  file(WRITE "${DIST_DIR}/assets/index.css" "body { margin: 0; font-family: sans-serif; }\n")
endif()

if(EXISTS "${WEB_DIR}/src/main.js")
  execute_process(
    COMMAND "${ESBUILD}" "${WEB_DIR}/src/main.js" --bundle --minify --format=esm --target=es2020 --log-level=warning
            "--outfile=${DIST_DIR}/assets/index.js"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "esbuild failed on ${WEB_DIR}/src/main.js")
  endif()
else()
  file(WRITE "${DIST_DIR}/assets/index.js" "document.documentElement.dataset.ready = 'yes';\n")
endif()
