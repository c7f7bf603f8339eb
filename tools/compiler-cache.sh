#!/usr/bin/env bash
# The compiler launcher of every build tree (CMake's CMAKE_C_COMPILER_LAUNCHER and
# CMAKE_CXX_COMPILER_LAUNCHER): runs the compile through ccache, in one cache per machine and user
# beside the other cached things (QUORIN_CACHE, else ~/.cache/quorin: ccache/). Paths inside this
# source tree are taken relative to the compile's folder, so that a copy of the tree elsewhere
# whose build folders sit where this tree's do (the planted-fault table's scratch trees) finds what
# this tree compiled. A compiler is told by its content, not its time. Without ccache, or where
# the cache folder cannot be made, the compile runs as it is.
# Reads and writes: the cache folder. Usage: compiler-cache.sh COMPILER ARGUMENT...
set -eu
command -v ccache >/dev/null || exec "$@"
CCACHE_DIR=${QUORIN_CACHE:-${XDG_CACHE_HOME:-${HOME:-/nonexistent}/.cache}/quorin}/ccache
CCACHE_BASEDIR=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$CCACHE_DIR" 2>/dev/null || exec "$@"
export CCACHE_DIR CCACHE_BASEDIR CCACHE_COMPILERCHECK=content
exec ccache "$@"
