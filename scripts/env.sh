# Sourced before the web engine build's tests (scripts/test): Qt WebEngine refuses to start
# as root with its sandbox on. The program itself passes the engine its own switch when it
# runs as root; this covers the tests' bare engines too. The default build needs nothing.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
