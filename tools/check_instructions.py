#!/usr/bin/env python3
# Checks that a module's code runs on the simulator's own machines, a 486DX with its FPU.
# Reads the disassembly of the module linked with its symbols (i686-w64-mingw32-objdump -d), so
# that each refused instruction is named with its routine and its line; writes one line per
# refused instruction and a last line with the count. An instruction passes only if its mnemonic,
# once its prefixes are stripped, is on the allow-list below: what the list does not name fails.
# Usage: tools/check_instructions.py MODULE
import re
import subprocess
import sys

OBJDUMP = "i686-w64-mingw32-objdump"

# Prefixes as objdump prints them, words of their own before the mnemonic. A 486 runs them all:
# notrack is the ds prefix, bnd, xacquire and xrelease are repne and rep, which it ignores where
# they mean nothing. Words in braces ({vex}, {disp32}, ...) are objdump's notes on the encoding.
PREFIXES = {
    "lock", "rep", "repz", "repnz", "repe", "repne",
    "data16", "data32", "addr16", "addr32",
    "cs", "ds", "es", "ss", "fs", "gs",
    "notrack", "bnd", "xacquire", "xrelease",
}

# The 386 and 486 integer instructions that take an operand size. objdump writes them bare or
# with the AT&T suffix b, w or l; no name here plus one of those letters spells a later
# instruction (there is no cmov, andn, cmpxchg8 or movs+d to extend).
SIZED_INTEGER = """
    adc add and cmp dec div idiv imul inc mul neg not or sbb sub test xor
    mov xchg lea push pop
    rcl rcr rol ror sal sar shl shr shld shrd
    bt btc btr bts bsf bsr
    bswap cmpxchg xadd
    cmps lods movs scas stos ins outs in out
    call jmp lcall ljmp ret lret iret enter leave
    pusha popa pushf popf
    bound lar lsl lds les lfs lgs lss lgdt lidt sgdt sidt
    loop loope loopne loopz loopnz
""".split()

CONDITIONS = "a ae b be c e g ge l le na nae nb nbe nc ne ng nge nl nle no np ns nz o p pe po s z".split()

# Integer instructions spelled one way only. nop is here with no operand: the long nop (nopw,
# nopl, nop with an operand, 0F 18 to 0F 1F) came with the Pentium Pro. pause is F3 90, the rep
# prefix on nop: a 486 ignores rep on an instruction that is not a string one and runs a nop,
# which is how pause was made to run on processors older than itself.
PLAIN_INTEGER = """
    aaa aad aam aas daa das cbtw cwtl cwtd cltd
    clc cld cli clts cmc stc std sti hlt lahf sahf
    int int3 into nop pause xlat xlatb jcxz jecxz
    movsbw movsbl movswl movsww movzbw movzbl movzwl movzww
    invd invlpg wbinvd lldt sldt ltr str lmsw smsw verr verw arpl
""".split() + ["j" + c for c in CONDITIONS] + ["set" + c for c in CONDITIONS]

# The 387's instructions (a 486DX has it built in), with the AT&T suffixes of their memory forms:
# s single or 16-bit integer, l double or 32-bit integer, t extended, ll 64-bit integer.
# Not here: fcomi, fucomi, fcomip, fucomip, fcmov (Pentium Pro), fisttp (SSE3), ffreep and the
# aliases objdump cannot name (undocumented).
X87_MEMORY = {
    "fld": "s l t", "fst": "s l", "fstp": "s l t",
    "fild": "s l ll", "fist": "s l", "fistp": "s l ll",
    "fadd": "s l", "fsub": "s l", "fsubr": "s l", "fmul": "s l", "fdiv": "s l", "fdivr": "s l",
    "fcom": "s l", "fcomp": "s l",
    "fiadd": "s l", "fisub": "s l", "fisubr": "s l", "fimul": "s l", "fidiv": "s l", "fidivr": "s l",
    "ficom": "s l", "ficomp": "s l",
}
X87_PLAIN = """
    fxch faddp fsubp fsubrp fmulp fdivp fdivrp fcompp fucom fucomp fucompp ftst fxam
    fld1 fldz fldpi fldl2t fldl2e fldlg2 fldln2
    fsqrt fscale fprem fprem1 frndint fxtract fabs fchs
    fsin fcos fsincos fptan fpatan f2xm1 fyl2x fyl2xp1
    fbld fbstp finit fninit fclex fnclex fstcw fnstcw fldcw fstsw fnstsw
    fstenv fnstenv fldenv fsave fnsave frstor fincstp fdecstp ffree fnop fwait
""".split()


def allowed_mnemonics():
    names = set(PLAIN_INTEGER) | set(X87_PLAIN)
    for name in SIZED_INTEGER:
        names.update(name + suffix for suffix in ("", "b", "w", "l"))
    for name, suffixes in X87_MEMORY.items():
        names.add(name)
        names.update(name + suffix for suffix in suffixes.split())
    return frozenset(names)


ALLOWED = allowed_mnemonics()

# A lock prefix on any other instruction, or on one without a memory operand, faults on a 486.
LOCKABLE = frozenset(name + suffix for name in
                     "add adc and btc btr bts cmpxchg dec inc neg not or sbb sub xor xadd xchg".split()
                     for suffix in ("", "b", "w", "l"))

# Registers a 486 does not have: MMX, SSE, AVX, AVX-512 masks, MPX bounds, control registers
# from cr4 on (cr4 came with the Pentium).
LATER_REGISTER = re.compile(r"%(?:[xyz]?mm\d+|k[0-7]\b|bnd\d|cr(?:[4-9]|1[0-5])\b)")

SYMBOL_LINE = re.compile(r"^([0-9a-f]+) <(.*)>:$")
INSTRUCTION_LINE = re.compile(r"^ *([0-9a-f]+):\t(.*)$")
# The constructor and destructor lists the linker ends the code section with are data
# (demangling takes one underscore off their names).
LINKER_LISTS = re.compile(r"^_{1,2}[CD]TOR_LIST__$")


def has_memory_operand(operands):
    for operand in re.split(r",(?![^(]*\))", operands):
        operand = operand.strip()
        if operand and not operand.startswith("$") and not re.fullmatch(r"%\w+(\(\d\))?", operand):
            return True
    return False


def split_instruction(text):
    """An objdump instruction's prefixes, mnemonic ("" for a prefix alone) and operands."""
    words = text.split()
    prefixes = []
    while words and (words[0] in PREFIXES or re.fullmatch(r"\{\w+\}", words[0])):
        prefixes.append(words.pop(0))
    if not words:
        return prefixes, "", ""
    # Branch hints (cs, ds before a jump) show as ,pt and ,pn after the mnemonic.
    mnemonic = re.sub(r",p[tn]$", "", words[0])
    return prefixes, mnemonic, " ".join(words[1:])


def disassemble(module, tool):
    """Yields (routine, its address, address, instruction text) for each line of code objdump
    shows. Two routines may have one name (a static function in two files)."""
    disassembly = subprocess.run([OBJDUMP, "-d", "-C", "--no-show-raw-insn", module],
                                 capture_output=True, text=True)
    if disassembly.returncode != 0:
        sys.exit(f"{tool}: {OBJDUMP} failed: {disassembly.stderr.strip()}")
    routine, start, data = "(before any symbol)", None, False
    for line in disassembly.stdout.splitlines():
        symbol = SYMBOL_LINE.match(line)
        if symbol:
            routine, start = symbol.group(2), int(symbol.group(1), 16)
            data = bool(LINKER_LISTS.match(routine))
            continue
        instruction = INSTRUCTION_LINE.match(line)
        if instruction and not data:
            yield routine, start, int(instruction.group(1), 16), " ".join(instruction.group(2).split())


def refusal(text):
    """Why a 486DX with its FPU cannot run this instruction, or None if it can."""
    prefixes, mnemonic, operands = split_instruction(text)
    if not mnemonic:
        return None  # a prefix objdump printed on a line of its own
    operands = re.sub(r"\s*<.*>$", "", operands)
    if mnemonic == "(bad)":
        return "objdump cannot decode it"
    if mnemonic not in ALLOWED:
        return "not an instruction of the 486DX and its FPU"
    if mnemonic == "nop" and operands:
        return "the long nop, from the Pentium Pro on"
    register = LATER_REGISTER.search(operands)
    if register:
        return f"names {register.group(0)}, a register the 486DX does not have"
    if "lock" in prefixes and not (mnemonic in LOCKABLE and has_memory_operand(operands)):
        return "a lock prefix the 486DX refuses on this instruction"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_instructions.py MODULE")
    found = total = 0
    for routine, _, address, text in disassemble(sys.argv[1], "check_instructions"):
        total += 1
        why = refusal(text)
        if why:
            print(f"check_instructions: {routine}: {address:x}: {text}: {why}")
            found += 1
    if total == 0:
        sys.exit(f"check_instructions: no instructions in {sys.argv[1]}: nothing was checked")
    if found:
        print(f"check_instructions: {found} of {total} instructions are beyond the 486DX")
        sys.exit(1)
    print(f"check_instructions: all {total} instructions run on a 486DX")


if __name__ == "__main__":
    main()
