// The panel session, tests/panelhost/session.txt, as it stands in the source tree, built into the
// driver (the bare program has no file system) as SessionScript, a terminated string. The build
// names the file (SESSION_SCRIPT_PATH) and rebuilds this when it changes.
// Reads: the session file, at build time. Writes: nothing.
    .section .rodata
    .globl SessionScript
SessionScript:
    .incbin SESSION_SCRIPT_PATH
    .byte 0
    .section .note.GNU-stack, "", @progbits
