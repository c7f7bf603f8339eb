#!/usr/bin/env python3
"""Runs a command with a pseudo-terminal as its standard input, output and error, as a user's
shell would, and ends it if it has not ended within its time.

Usage: run_in_terminal.py SECONDS TRANSCRIPT COMMAND [ARGUMENT...]
Reads: what the command writes to the terminal. Writes: all of it to TRANSCRIPT (carriage returns
dropped) and its exit status as this program's own: 124 when it was killed for its time, 128+N
when a signal N ended it.
"""
import os
import pty
import select
import signal
import sys
import time


def main() -> int:
    seconds, transcript, command = float(sys.argv[1]), sys.argv[2], sys.argv[3:]
    pid, master = pty.fork()
    if pid == 0:
        # The child: a session of its own whose controlling terminal is the pty, as under a shell.
        try:
            os.execvp(command[0], command)
        finally:
            os._exit(127)
    deadline = time.monotonic() + seconds
    output = bytearray()
    killed = False
    status = None
    while status is None:
        left = deadline - time.monotonic()
        if left <= 0 and not killed:
            os.killpg(pid, signal.SIGKILL)
            killed = True
        ready, _, _ = select.select([master], [], [], max(0.0, min(left, 0.5)) if not killed else 0.5)
        if ready:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # the terminal's other side is closed: everything is read
                chunk = b""
            output += chunk
            if chunk:
                continue
        done, raw = os.waitpid(pid, os.WNOHANG)
        if done == pid:
            status = raw
    # What the command's background processes still write after it ended, briefly.
    end = time.monotonic() + 1
    while time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.2)
        if not ready:
            break
        try:
            chunk = os.read(master, 65536)
        except OSError:
            break
        if not chunk:
            break
        output += chunk
    os.close(master)
    with open(transcript, "wb") as file:
        file.write(bytes(output).replace(b"\r", b""))
    if killed:
        return 124
    if os.WIFSIGNALED(status):
        return 128 + os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


if __name__ == "__main__":
    sys.exit(main())
