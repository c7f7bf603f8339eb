#!/usr/bin/env bash
# Checks that the module's code runs on the simulator's own machines, a 486DX with its FPU or a
# Pentium: no SSE or MMX register, no instruction from the Pentium Pro on (cmov, fcmov, fcomi,
# fucomi, the long nop, ud2), none from the Pentium alone (cpuid, rdtsc, cmpxchg8b), no fence,
# prefetch or other later extension. Reads the disassembly of the module linked with its symbols,
# so that each offending instruction is named with the routine that holds it.
# Usage: tools/check_instructions.sh path/to/quorin-symbols.gau
set -euo pipefail
module=$1
i686-w64-mingw32-objdump -d --no-show-raw-insn "$module" | awk '
    # The constructor and destructor lists the linker ends the code section with are data.
    /^[0-9a-f]+ <.*>:$/ { symbol = $2; gsub(/[<>:]/, "", symbol); data = (symbol ~ /^__[CD]TOR_LIST__$/); next }
    data || !/^ *[0-9a-f]+:\t/ { next }
    {
        line = $0; sub(/^ *[0-9a-f]+:\t/, "", line)
        split(line, word, " "); mnemonic = word[1]
        if (line ~ /%x?mm[0-9]|%ymm[0-9]/ ||
            mnemonic ~ /^(cmov|fcmov|fcomi|fucomi|[lms]fence|prefetch|clflush|movnt|fisttp|ldmxcsr|stmxcsr|fxsave|fxrstor|emms|femms|ud2|nop[wl]|cpuid|rdtsc|rdpmc|rdmsr|wrmsr|rsm|cmpxchg8b|sysenter|sysexit|popcnt|lzcnt|tzcnt|movbe|crc32|\(bad\))/) {
            printf "check_instructions: %s: %s\n", symbol, line
            found++
        }
        total++
    }
    END {
        if (found) { printf "check_instructions: %d of %d instructions are beyond the 486DX and Pentium\n", found, total; exit 1 }
        printf "check_instructions: all %d instructions run on a 486DX or a Pentium\n", total
    }'
