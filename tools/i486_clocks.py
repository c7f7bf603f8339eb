"""What one executed instruction costs on an i486DX, in processor clocks: the table the benchmark
weighs each instruction of a traced refresh by (tools/count_instructions.py).

Source: Intel, i486 Microprocessor Programmer's Reference Manual (1990) and Intel486 Processor
Family Programmer's Reference Manual (1992), the clock counts of the instruction set summary (the
integer instructions' and the floating-point unit's tables), as the 486 column of intel.doc (PC
Game Programmer's Encyclopedia, 1994) repeats them. Those counts assume what a refresh mostly has:
code and data in the on-chip cache, no wait states, no exceptions.

Rules, the same for every instruction:
- A range (fdiv has none, fcos 257 to 354, fist 28 to 34) is kept as its two ends; the figure
  reported is the midpoint, with the sums of the low and the high ends beside it.
- Forms: "reg" has no memory operand; "mem" reads memory (an integer instruction's source, or
  the x87 operand whose size the suffix gives: s 32-bit, l 64-bit, t 80-bit, ll 64-bit integer);
  "store" is an integer instruction whose destination is memory (read, modify, write).
- An effective address that uses an index register costs one clock more; each prefix byte
  (operand size 66, segment, rep) one clock more.
- A conditional jump costs 3 clocks when taken, 1 when it falls through; the trace says which.
  A call, jump or return costs what the table says (3 for a direct call or jump, 5 for return).
- A repeated string instruction costs its start once and its per-iteration clocks each time
  round (rep movs: 12 + 3 per element).
- Not modelled: the one-clock address-generation interlock, cache misses and misaligned data.
Classes: "transcendental" (fcos, fsin, fsincos, fptan, fpatan, f2xm1, fyl2x), "x87" (every other
floating-point instruction, fsqrt and the control and status word included), "integer".

Reads and writes: nothing; clocks() answers for one disassembled instruction.
"""
import re

# x87: mnemonic without its size suffix -> {form: (low, high)}; "reg" is the register form.
X87 = {
    "fld": {"reg": (4, 4), "s": (3, 3), "l": (3, 3), "t": (6, 6)},
    "fst": {"reg": (3, 3), "s": (7, 7), "l": (8, 8)},
    "fstp": {"reg": (3, 3), "s": (7, 7), "l": (8, 8), "t": (6, 6)},
    "fild": {"s": (13, 16), "l": (9, 12), "ll": (10, 18)},
    "fist": {"s": (29, 34), "l": (28, 34)},
    "fistp": {"s": (29, 34), "l": (28, 34), "ll": (28, 34)},
    **{op: {"reg": (8, 20), "s": (8, 20), "l": (8, 20)} for op in ("fadd", "faddp", "fsub", "fsubp", "fsubr", "fsubrp")},
    **{op: {"s": (20, 35), "l": (19, 32)} for op in ("fiadd", "fisub", "fisubr")},
    **{op: {"reg": (16, 16), "s": (11, 11), "l": (14, 14)} for op in ("fmul", "fmulp")},
    "fimul": {"s": (23, 27), "l": (22, 24)},
    **{op: {"reg": (73, 73), "s": (73, 73), "l": (73, 73)} for op in ("fdiv", "fdivp", "fdivr", "fdivrp")},
    **{op: {"s": (85, 89), "l": (84, 86)} for op in ("fidiv", "fidivr")},
    **{op: {"reg": (4, 4), "s": (4, 4), "l": (4, 4)} for op in ("fcom", "fcomp", "fucom", "fucomp")},
    **{op: {"s": (16, 20), "l": (15, 17)} for op in ("ficom", "ficomp")},
    **{op: {"reg": (5, 5)} for op in ("fcompp", "fucompp")},
    "ftst": {"reg": (4, 4)}, "fxam": {"reg": (8, 8)}, "fxch": {"reg": (4, 4)}, "fchs": {"reg": (6, 6)},
    "fabs": {"reg": (3, 3)}, "fld1": {"reg": (4, 4)}, "fldz": {"reg": (4, 4)},
    **{op: {"reg": (8, 8)} for op in ("fldpi", "fldl2e", "fldl2t", "fldlg2", "fldln2")},
    "fsqrt": {"reg": (83, 87)}, "fprem": {"reg": (70, 138)}, "fprem1": {"reg": (72, 167)},
    "frndint": {"reg": (21, 30)}, "fscale": {"reg": (30, 32)}, "fxtract": {"reg": (16, 20)},
    "fcos": {"reg": (257, 354)}, "fsin": {"reg": (257, 354)}, "fsincos": {"reg": (292, 365)},
    "fptan": {"reg": (200, 273)}, "fpatan": {"reg": (218, 303)}, "f2xm1": {"reg": (140, 279)},
    "fyl2x": {"reg": (196, 329)}, "fyl2xp1": {"reg": (171, 326)},
    "fnstsw": {"reg": (3, 3), "mem": (3, 3)}, "fnstcw": {"mem": (3, 3)}, "fldcw": {"mem": (4, 4)},
    "fnclex": {"reg": (7, 7)}, "fninit": {"reg": (17, 17)}, "fwait": {"reg": (1, 3)},
    "ffree": {"reg": (3, 3)}, "fincstp": {"reg": (3, 3)}, "fdecstp": {"reg": (3, 3)}, "fnop": {"reg": (3, 3)},
}
TRANSCENDENTAL = {"fcos", "fsin", "fsincos", "fptan", "fpatan", "f2xm1", "fyl2x", "fyl2xp1"}

# Integer: mnemonic (AT&T size suffix dropped) -> {form: (low, high)}.
_ALU = {"reg": (1, 1), "mem": (2, 2), "store": (3, 3)}
INTEGER = {
    **{op: _ALU for op in ("add", "sub", "and", "or", "xor", "adc", "sbb")},
    "cmp": {"reg": (1, 1), "mem": (2, 2), "store": (2, 2)},
    "test": {"reg": (1, 1), "mem": (2, 2), "store": (2, 2)},
    "mov": {"reg": (1, 1), "mem": (1, 1), "store": (1, 1)},
    "movx": {"reg": (3, 3), "mem": (3, 3)},  # movzx, movsx
    "lea": {"mem": (1, 1)},
    **{op: {"reg": (1, 1), "store": (3, 3)} for op in ("inc", "dec", "neg", "not")},
    "push": {"reg": (1, 1), "mem": (4, 4)},
    "pop": {"reg": (4, 4), "store": (6, 6)},
    "xchg": {"reg": (3, 3), "mem": (5, 5), "store": (5, 5)},
    # shifts and rotates by an immediate count (2), by one (3, "one"), by cl (3); memory 4
    **{op: {"reg": (2, 2), "one": (3, 3), "cl": (3, 3), "store": (4, 4)}
       for op in ("shl", "sal", "shr", "sar", "rol", "ror")},
    **{op: {"reg": (2, 3), "store": (3, 4)} for op in ("shld", "shrd")},
    "imul": {"reg": (13, 42), "mem": (13, 42)}, "mul": {"reg": (13, 42), "mem": (13, 42)},
    "div": {"reg": (40, 40), "mem": (40, 40)}, "idiv": {"reg": (43, 43), "mem": (44, 44)},
    "cltd": {"reg": (3, 3)}, "cwtl": {"reg": (3, 3)}, "cbtw": {"reg": (3, 3)}, "cwtd": {"reg": (3, 3)},
    "set": {"reg": (3, 4), "store": (3, 4)},  # setcc: 4 when the condition holds, 3 when not
    "call": {"reg": (3, 3), "ind": (5, 5)}, "jmp": {"reg": (3, 3), "ind": (5, 5)},
    "ret": {"reg": (5, 5)}, "leave": {"reg": (5, 5)},
    "nop": {"reg": (1, 1)}, "sahf": {"reg": (2, 2)}, "lahf": {"reg": (3, 3)},
    "cld": {"reg": (2, 2)}, "std": {"reg": (2, 2)}, "clc": {"reg": (2, 2)}, "stc": {"reg": (2, 2)},
    "bswap": {"reg": (1, 1)}, "bt": {"reg": (3, 3), "mem": (8, 8)},
    "bsf": {"reg": (6, 42), "mem": (7, 43)}, "bsr": {"reg": (6, 103), "mem": (7, 104)},
    # string instructions, one iteration each (qemu logs every iteration of a rep)
    "movs": {"reg": (7, 7)}, "stos": {"reg": (5, 5)}, "lods": {"reg": (5, 5)},
    "scas": {"reg": (6, 6)}, "cmps": {"reg": (8, 8)},
}
# A repeated string instruction: clocks to start it, clocks per iteration (rep movs 12 + 3n).
# qemu logs each iteration at the same address; the counter tells a start from a repeat.
REP_STRING = {"movs": (12, 3), "stos": (7, 4), "lods": (7, 4), "scas": (7, 5), "cmps": (7, 7)}
# Conditional jumps: taken, not taken.
JCC_TAKEN, JCC_NOT_TAKEN = 3, 1
JCC = re.compile(r"^j(n?[abgles]|n?[abgl]e|n?[cozsp]|pe|po|ecxz|cxz)$")
PREFIXES = {0x66, 0x67, 0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0xF2, 0xF3}


def _memory_operands(operands):
    """The operands (AT&T, comma-separated outside parentheses) that name memory."""
    parts, depth, current = [], 0, ""
    for ch in operands:
        if ch == "," and depth == 0:
            parts.append(current)
            current = ""
            continue
        depth += {"(": 1, ")": -1}.get(ch, 0)
        current += ch
    if current:
        parts.append(current)
    parts = [p.strip() for p in parts]
    return parts, [p for p in parts if ("(" in p and not p.startswith("%st")) or re.fullmatch(r"(%[cdefgs]s:)?-?0x[0-9a-f]+", p)]


def _indexed(memory):
    return any(re.search(r"\(%?\w*,%\w+", m) for m in memory)


def _x87_form(mnemonic):
    """(name in X87, suffix form) for an x87 mnemonic, or None."""
    if mnemonic in X87:
        return mnemonic, None
    for suffix in ("ll", "s", "l", "t"):
        if mnemonic.endswith(suffix) and mnemonic[:-len(suffix)] in X87:
            return mnemonic[:-len(suffix)], suffix
    return None


def _integer_name(mnemonic):
    if re.fullmatch(r"mov[sz][bw][wl]", mnemonic):
        return "movx"
    if mnemonic.startswith("set") and len(mnemonic) <= 6:
        return "set"
    if mnemonic in INTEGER:
        return mnemonic
    if mnemonic[-1:] in "bwl" and mnemonic[:-1] in INTEGER:
        return mnemonic[:-1]
    return None


def clocks(mnemonic, operands, code):
    """(class, name, (low, high)) of an instruction; for a conditional jump (class, "jcc", (taken,
    not taken)), for a repeated string instruction (class, "rep", (start, per iteration)). Of an
    instruction: mnemonic and operands as objdump prints them (AT&T), code its bytes. Raises
    KeyError for an instruction the table does not hold."""
    prefixes = 0
    for byte in code:
        if byte not in PREFIXES:
            break
        prefixes += 1
    if mnemonic in ("rep", "repz", "repnz", "repe", "repne"):  # objdump prints the prefix as a word
        name, _, rest = operands.partition(" ")
        string = name.rstrip("bwl") if name[:-1] in REP_STRING else None
        if string is None:
            raise KeyError(f"{mnemonic} {operands}: not in the i486 clock table")
        start, each = REP_STRING[string]
        return "integer", "rep", (start, each)
    if mnemonic == "lock":
        raise KeyError(f"{mnemonic} {operands}: not in the i486 clock table")
    parts, memory = _memory_operands(operands)
    extra = prefixes + (1 if _indexed(memory) else 0)

    if JCC.match(mnemonic):
        return "integer", "jcc", (JCC_TAKEN + extra, JCC_NOT_TAKEN + extra)

    x87 = _x87_form(mnemonic) if mnemonic.startswith("f") else None
    if x87:
        name, suffix = x87
        forms = X87[name]
        form = suffix if suffix in forms else ("mem" if memory and "mem" in forms else "reg")
        if memory and suffix is None and "mem" not in forms:
            raise KeyError(f"{mnemonic} {operands}: no memory form in the table")
        low, high = forms[form]
        kind = "transcendental" if name in TRANSCENDENTAL else "x87"
        return kind, name, (low + extra, high + extra)

    name = _integer_name(mnemonic)
    if name is None:
        raise KeyError(f"{mnemonic} {operands}: not in the i486 clock table")
    forms = INTEGER[name]
    if name in ("call", "jmp"):
        form = "ind" if operands.startswith("*") else "reg"
    elif name in ("shl", "sal", "shr", "sar", "rol", "ror") and not (memory and parts[-1] in memory):
        form = "cl" if parts[0] == "%cl" else "one" if len(parts) == 1 else "reg"
    elif name in ("movs", "stos", "lods", "scas", "cmps"):
        form = "reg"
    elif memory and parts[-1] in memory and name not in ("lea", "push") and len(parts) > 0:
        form = "store" if "store" in forms else "mem"
    elif memory:
        form = "mem"
    else:
        form = "reg"
    if form not in forms:
        raise KeyError(f"{mnemonic} {operands}: no {form} form in the table")
    low, high = forms[form]
    return "integer", name, (low + extra, high + extra)
