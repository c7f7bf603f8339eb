#!/usr/bin/env python3
# Checks that every exact-arithmetic scope of a module (host/fpu_control.h) calls its body
# between setting the module's x87 control word and restoring the caller's: a body GCC finds
# const may be computed once outside the scope, leaving the two fldcw with nothing between.
# Reads the disassembly of the module linked with its symbols; writes one line per routine at
# fault, or one line with the number of scopes checked. Fails when it finds no scope at all.
# Usage: tools/check_exact_scopes.py MODULE   (tools/check_exact_scopes.sh runs it)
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
# - a scope is at fault when some path leads from its set to a restore through no call.
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_instructions import disassemble, split_instruction  # noqa: E402

TOOL = "check_exact_scopes"
TARGET = re.compile(r"^([0-9a-f]+)\b")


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


def check(routines):
    """Returns (scopes checked, scopes at fault, fault lines)."""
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

    scopes, faulty, faults = 0, 0, []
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
        for i, stops in sorted(ends.items()):
            reached, leaves, status_read = routine.walk(i, stops, lambda j: True)
            if i in routine.sets and not status_read and not (reached & restorer_calls):
                continue  # GCC's truncation to an integer, or a word no scope of ours sets
            scopes += 1
            where = f"{TOOL}: {routine.name}: sets the module's control word at {code[i].address:x}"
            if leaves:
                faults.append(f"{where} and may return with it still in force")
            unguarded, _, _ = routine.walk(i, stops, lambda j: not code[j].is_call())
            for j in sorted(unguarded):
                faults.append(f"{where} and restores the caller's at {code[j].address:x} with no call between")
            faulty += bool(leaves or unguarded)
    return scopes, faulty, faults


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_exact_scopes.sh MODULE")
    scopes, faulty, faults = check(read_routines(sys.argv[1]))
    for fault in faults:
        print(fault)
    if scopes == 0:
        print(f"{TOOL}: no exact-arithmetic scope in {sys.argv[1]}: nothing was checked")
        sys.exit(1)
    if faults:
        print(f"{TOOL}: {faulty} of {scopes} scopes are at fault")
        sys.exit(1)
    counted = "1 scope calls its body" if scopes == 1 else f"all {scopes} scopes call their body"
    print(f"{TOOL}: {counted} between the module's control word and the caller's")


if __name__ == "__main__":
    main()
