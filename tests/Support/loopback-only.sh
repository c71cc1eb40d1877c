#!/bin/sh
# Runs the command it is given in a network namespace of its own whose only
# interface is loopback, brought up: the network a package build or a CI
# sandbox often has. The namespace is made with the process's own privilege
# when it has it, else inside a user namespace of its own. When neither can
# be made the command does not run, and the script says why and ends with
# 77, which CTest reads as skipped.
set -u
for tool in unshare ip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: no $tool here (util-linux, iproute2) to make a loopback-only network namespace"
        exit 77
    fi
done
for isolate in "unshare --net" "unshare --map-root-user --net"; do
    if $isolate true >/dev/null 2>&1; then
        exec $isolate sh -c 'ip link set lo up && exec "$@"' loopback-only "$@"
    fi
done
echo "skipped: this process may not create a network namespace (it needs root, or user namespaces that are open to it)"
exit 77
