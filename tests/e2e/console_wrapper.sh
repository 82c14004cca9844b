#!/bin/sh
# Started by WebKitWebDriver in place of the console: runs it and records its exit code, so the
# window tests can see how the console ended. A stop request is passed on to the console.
"$TQ_CONSOLE_BINARY" "$@" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT
wait "$child"
status=$?
# wait returns early when a trapped signal arrives; wait again for the real exit code.
while kill -0 "$child" 2>/dev/null; do wait "$child"; status=$?; done
echo "$status" > "$TQ_CONSOLE_EXIT_FILE"
exit "$status"
