#!/usr/bin/env python3
# Checks that every exact-arithmetic scope of a module (host/fpu_control.h) calls its own body
# between setting the module's x87 control word and restoring the caller's: a body GCC finds
# const may be computed once outside the scope, leaving the two fldcw with nothing between, and a
# body inlined into its scope runs its arithmetic under the host's word while the scope still
# calls whatever the body called (wsprintfA, WriteElementText). So each routine that opens a scope
# is paired with the one body it must call, named after it: ROUTINE's body is ROUTINEBody
# (BearingCallback: BearingCallbackBody), and a call to anything else does not count. Reads the
# disassembly of the module linked with its symbols; writes one line per routine at fault, or one
# line with the number of scopes and pairs checked. Fails when it finds no scope at all, and when
# the pairing and the module disagree: a routine that calls a scope's template instance whose body
# is not its own, a body that is not a routine of the module (inlined everywhere), a name that
# means two routines.
# Usage: tools/check_exact_scopes.py MODULE [--pairs "ROUTINE=BODY ..."]
#   --pairs replaces the naming rule by a table, for a module other than quorin's
#   (tests/tools/check_code_test.py).
#
# How the disassembly is read, routine by routine, following its jumps:
# - fnstcw SLOT saves the caller's word; fldcw SLOT loads it back: a restore.
# - any other fldcw is a set. Its scope ends at the restores of the slot saved last before it.
# - a set is a scope of the module's only if its restore reads the status word into memory
#   first (the scope's end clears flags the caller would fault on). GCC's own truncation to an
#   integer (fnstcw, fldcw, fistp, fldcw) reads none and is no scope.
# - a routine whose set is still in force when it returns (the scope's constructor out of line)
#   is called as a set; one that reads the status and loads a word it did not save (the
#   destructor out of line) is called as a restore.
# - a scope is at fault when some path leads from its set to a restore through no direct call of
#   its routine's body.
# Routines and bodies are named as objdump -C shows them without namespace (anonymous), argument
# list and stdcall suffix: "(anonymous namespace)::ShowDistance()" is ShowDistance. A clone
# ("[clone .isra.0]") keeps its whole name and so is not the body.
import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_instructions import disassemble, split_instruction  # noqa: E402

TOOL = "check_exact_scopes"
TARGET = re.compile(r"^([0-9a-f]+)\b")

# Each routine of quorin.gau that opens an exact-arithmetic scope calls the [[gnu::noipa]] body
# named after it inside it: WithExactArithmetic<Body> in the routine, or in AnswerClick<Body>
# (controls/mouse_routines.h), which GCC inlines into each mouse routine. Where GCC keeps such a
# template out of line, the instance opens the scope and its name pairs it with its body
# ("auto WithExactArithmetic<&(anonymous namespace)::DistanceCallbackBody>()":
# DistanceCallbackBody); the routine calling that instance must then be the one the body is
# named after.
BODY_SUFFIX = "Body"


def named_body(routine):
    """The body the naming rule pairs with a routine, by its short name."""
    return routine + BODY_SUFFIX


def short_name(name):
    """A routine's name without namespace (anonymous), argument list and stdcall suffix."""
    name = re.sub(r"@\d+$", "", name).replace("(anonymous namespace)::", "")
    if not name.endswith(")"):
        return name  # an assembler label, or a clone
    depth = 0
    for i in range(len(name) - 1, -1, -1):
        depth += {")": 1, "(": -1}.get(name[i], 0)
        if depth == 0:
            return name[:i]
    return name


def template_body(name):
    """The routine a template instance takes as its first argument (WithExactArithmetic<&Body>,
    AnswerClick<&Body>), by its short name; None for any other routine."""
    argument = re.search(r"<&((?:\(anonymous namespace\)::|\w+::)*\w+)[,>]", name)
    return short_name(argument.group(1)) if argument else None


class Instruction:
    def __init__(self, address, text):
        self.address, self.text = address, text
        _, self.mnemonic, operands = split_instruction(text)
        self.operand = re.sub(r"\s*<.*>$", "", operands)
        # A direct call or jump: its address, and the routine objdump names there. Both, since an
        # object file's sections each start at 0.
        target, name = TARGET.match(self.operand), re.search(r"<(.*)>$", operands)
        self.target = int(target.group(1), 16) if target else None
        self.target_routine = (self.target, name.group(1)) if target and name else None

    def is_call(self):
        return self.mnemonic.startswith(("call", "lcall"))

    def is_status_read(self):  # fnstsw into memory; comparisons read it into %ax
        return self.mnemonic in ("fnstsw", "fstsw") and not self.operand.startswith("%")


def read_routines(module):
    """{(start address, name): [Instruction]}"""
    routines = {}
    for name, start, address, text in disassemble(module, TOOL):
        routines.setdefault((start, name), []).append(Instruction(address, text))
    return routines


class Routine:
    def __init__(self, name, code):
        self.name, self.code = name, code
        self.index = {instruction.address: i for i, instruction in enumerate(code)}
        self.sets, self.caller_restores = {}, set()  # set index -> saved slot; restore indexes
        saved, slot, status_read = set(), None, False
        for i, instruction in enumerate(code):
            if instruction.mnemonic in ("fnstcw", "fstcw"):
                saved.add(instruction.operand)
                slot = instruction.operand
            elif instruction.is_status_read():
                status_read = True
            elif instruction.mnemonic == "fldcw":
                if instruction.operand not in saved:
                    if status_read:
                        self.caller_restores.add(i)
                    else:
                        self.sets[i] = slot
                status_read = False

    def successors(self, i):
        """The instructions that may run after code[i]; None stands for leaving the routine."""
        instruction = self.code[i]
        mnemonic = instruction.mnemonic
        following = [i + 1] if i + 1 < len(self.code) else [None]
        if mnemonic.startswith(("ret", "lret", "iret", "ljmp", "hlt", "ud")):
            return [None]
        if mnemonic.startswith("jmp") and instruction.operand.startswith("*"):
            return list(range(len(self.code))) + [None]  # a jump table may lead anywhere
        jump = mnemonic.startswith("j") or mnemonic.startswith("loop")
        if not jump:
            return following
        target = self.index.get(instruction.target, None)  # None: a jump out of the routine
        return [target] if mnemonic.startswith("jmp") else following + [target]

    def walk(self, start, stops, through_calls):
        """Follows every path from code[start] until it reaches an index in stops. Returns the
        stops reached, whether a path leaves the routine, and whether the status is read."""
        reached, leaves, status_read = set(), False, False
        pending, seen = list(self.successors(start)), set()
        while pending:
            i = pending.pop()
            if i is None:
                leaves = True
                continue
            if i in seen:
                continue
            seen.add(i)
            if i in stops:
                reached.add(i)
                continue
            status_read = status_read or self.code[i].is_status_read()
            if not through_calls(i):
                continue
            pending.extend(self.successors(i))
        return reached, leaves, status_read


def check(routines, bodies):
    """bodies: {routine: body}, or None for the naming rule. Returns (scopes checked, routines that
    open them, scopes at fault, pairs that disagree with the module, pairs, fault lines)."""
    routines = {key: Routine(key[1], code) for key, code in routines.items()}
    restorers = {key for key, routine in routines.items() if routine.caller_restores and not routine.sets}
    setters = set()
    for key, routine in routines.items():
        if len(routine.sets) == 1 and not routine.caller_restores:
            (i, slot), = routine.sets.items()
            restores = {j for j, ins in enumerate(routine.code)
                        if (ins.mnemonic == "fldcw" and ins.operand == slot) or ins.target_routine in restorers}
            reached, leaves, _ = routine.walk(i, restores, lambda j: True)
            if leaves and not reached and slot is not None:
                setters.add(key)

    scopes, faulty, faults, opening = 0, 0, [], {}  # opening: routine (full name) -> its body
    for key, routine in routines.items():
        code = routine.code
        if key in setters | restorers:
            continue
        calls_to = lambda kind: {j for j, ins in enumerate(code) if ins.is_call() and ins.target_routine in kind}
        restorer_calls = calls_to(restorers)
        ends = {}  # each set or call of a setter, with the instructions that end its scope
        for i, slot in routine.sets.items():
            ends[i] = {j for j, ins in enumerate(code) if ins.mnemonic == "fldcw" and ins.operand == slot}
            ends[i] |= restorer_calls | routine.caller_restores
        for i in calls_to(setters):
            ends[i] = restorer_calls | routine.caller_restores
        body = template_body(routine.name) or (
            named_body(short_name(routine.name)) if bodies is None else bodies.get(short_name(routine.name)))
        body_calls = {j for j, ins in enumerate(code)
                      if ins.is_call() and ins.target_routine and short_name(ins.target_routine[1]) == body}
        for i, stops in sorted(ends.items()):
            reached, leaves, status_read = routine.walk(i, stops, lambda j: True)
            if i in routine.sets and not status_read and not (reached & restorer_calls):
                continue  # GCC's truncation to an integer, or a word no scope of ours sets
            scopes += 1
            opening[routine.name] = body
            where = f"{TOOL}: {routine.name}: sets the module's control word at {code[i].address:x}"
            if leaves:
                faults.append(f"{where} and may return with it still in force")
            if body is None:
                faults.append(f"{where} but is paired with no body (in --pairs)")
                faulty += 1
                continue
            unguarded, _, _ = routine.walk(i, stops, lambda j: j not in body_calls)
            for j in sorted(unguarded):
                faults.append(f"{where} and restores the caller's at {code[j].address:x} with no call of {body} between")
            faulty += bool(leaves or unguarded)

    # The pairing against the module: each routine opens a scope there, itself or through the
    # template instance of its body that it calls, and each name means one routine. By the naming
    # rule the pairs are those of the routines that open a scope themselves or call an instance.
    named, instances = {}, {}  # short name -> full names; short name -> instances of its body called
    for key, routine in routines.items():
        name = short_name(key[1])
        named.setdefault(name, []).append(key[1])
        for ins in routine.code:
            if ins.is_call() and ins.target_routine and ins.target_routine[1] in opening:
                instances.setdefault(name, set()).add(template_body(ins.target_routine[1]))
    if bodies is None:
        bodies = {short_name(name): named_body(short_name(name)) for name in opening if not template_body(name)}
        bodies.update((name, named_body(name)) for name in instances)
    mismatched = 0
    for name, body in sorted(bodies.items()):
        problems = []
        if name not in named:
            problems.append("is not a routine of the module")
        elif not any(opening.get(each) == body for each in named[name]) and body not in instances.get(name, ()):
            problems.append(f"opens no exact-arithmetic scope in the module, itself or in a <&{body}> instance it calls")
        if body not in named:
            problems.append(f"{body}, its body, is not a routine of the module (inlined into its callers?)")
        for each in (name, body):
            if len(named.get(each, [])) > 1:
                problems.append(f"{each} names {len(named[each])} routines: {'; '.join(named[each])}")
        for problem in problems:
            faults.append(f"{TOOL}: {name}: paired with {body}, but {problem}")
        mismatched += bool(problems)
    return scopes, len(opening), faulty, mismatched, len(bodies), faults


def pairs(text):
    """{routine: body} from "ROUTINE=BODY ...": the table of a module other than quorin's."""
    table = {}
    for pair in text.split():
        routine, equals, body = pair.partition("=")
        if not equals or not routine or not body or routine in table:
            raise argparse.ArgumentTypeError(f"not one ROUTINE=BODY per routine: {pair}")
        table[routine] = body
    return table


def main():
    parser = argparse.ArgumentParser(prog="check_exact_scopes.py")
    parser.add_argument("module", help="the module linked with its symbols")
    parser.add_argument("--pairs", type=pairs, default=None,
                        help='"ROUTINE=BODY ...": each scope-opening routine and its body, in place of the naming rule')
    arguments = parser.parse_args()
    scopes, paired, faulty, mismatched, entries, faults = check(read_routines(arguments.module), arguments.pairs)
    for fault in faults:
        print(fault)
    if scopes == 0:
        print(f"{TOOL}: no exact-arithmetic scope in {arguments.module}: nothing was checked")
        sys.exit(1)
    if faults:
        disagree = f", {mismatched} of {entries} pairs disagree with the module" if mismatched else ""
        print(f"{TOOL}: {faulty} of {scopes} scopes are at fault{disagree}")
        sys.exit(1)
    counted = "1 scope calls its own body" if scopes == 1 else f"all {scopes} scopes call their own body"
    routines = "1 routine paired with its body" if paired == 1 else f"{paired} routines paired with their bodies"
    print(f"{TOOL}: {counted} ({routines}) between the module's control word and the caller's")


if __name__ == "__main__":
    main()
