#!/usr/bin/env python3
# Table test of the checks of the module's code, tools/check_instructions.py and
# tools/check_exact_scopes.py. Reads the hand-written cases below and assembles them with
# i686-w64-mingw32-as (32-bit, AT&T syntax), each under its own routine label, into objects of a
# scratch folder; runs the checks on them (the built files are checked by ctest's module_* tests).
# Prints each case whose outcome differs, with expected and actual; exits 1 if any.
# Usage: tests/tools/check_code_test.py
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK_INSTRUCTIONS = os.path.join(ROOT, "tools", "check_instructions.py")
CHECK_EXACT_SCOPES = os.path.join(ROOT, "tools", "check_exact_scopes.py")
ASSEMBLER = "i686-w64-mingw32-as"

# Instruction cases: (routine, source). Each is assembled between a routine before it and one
# after it, so that a refusal must name the case's own routine. ";" separates instructions;
# a .byte line says in its comment what objdump shows for it.
REFUSED = [
    # The eleven a 486 cannot run that the first word of a line used to hide or let through.
    ("cmov", "cmovl %eax,%edx"),
    ("fcomi", "fcomi %st(1),%st"),
    ("lock_cmpxchg8b", "lock cmpxchg8b (%esi)"),
    ("long_nop_padding", ".byte 0x66,0x66,0x2e,0x0f,0x1f,0x84,0,0,0,0,0  # data16 cs nopw 0x0(%eax,%eax,1)"),
    ("endbr32", "endbr32"),
    ("rdrand", "rdrand %eax"),
    ("xgetbv", "xgetbv"),
    ("vzeroupper", "vzeroupper"),
    ("andn", "andn %eax,%ebx,%ecx"),
    ("shlx", "shlx %eax,%ebx,%ecx"),
    ("ud1", "ud1 %eax,%ebx"),
    # The Pentium's own.
    ("cpuid", "cpuid"),
    ("rdtsc", "rdtsc"),
    ("cmpxchg8b", "cmpxchg8b (%esi)"),
    ("rdmsr", "rdmsr"),
    ("wrmsr", "wrmsr"),
    ("rsm", "rsm"),
    ("cr4", "mov %cr4,%eax"),
    # The Pentium Pro and later.
    ("cmov_word", "cmovew %ax,%bx"),
    ("fcmov", "fcmovb %st(1),%st"),
    ("fucomi", "fucomi %st(1),%st"),
    ("fcomip", "fcomip %st(1),%st"),
    ("fucomip", "fucomip %st(1),%st"),
    ("ud2", "ud2"),
    ("sysenter", "sysenter"),
    ("sysexit", "sysexit"),
    ("rdpmc", "rdpmc"),
    ("nopl", "nopl 0x0(%eax)"),
    ("nopw", "nopw 0x0(%eax,%eax,1)"),
    ("hint_nop", ".byte 0x0f,0x19,0xc0  # nop %eax"),
    # MMX, 3DNow!, SSE, SSE2 and later.
    ("emms", "emms"),
    ("mmx_movq", "movq %mm0,%mm1"),
    ("paddb", "paddb %mm1,%mm0"),
    ("femms", "femms"),
    ("prefetch_3dnow", "prefetch (%eax)"),
    ("movaps", "movaps %xmm0,%xmm1"),
    ("addsd", "addsd %xmm1,%xmm0"),
    ("movsd_registers", "movsd %xmm0,%xmm1"),
    ("movsd_memory", "movsd 0x8(%esp),%xmm0"),
    ("cvttsd2si", "cvttsd2si %xmm0,%eax"),
    ("ldmxcsr", "ldmxcsr (%eax)"),
    ("lfence", "lfence"),
    ("sfence", "sfence"),
    ("mfence", "mfence"),
    ("prefetchnta", "prefetchnta (%eax)"),
    ("clflush", "clflush (%eax)"),
    ("movnti", "movnti %eax,(%ebx)"),
    ("fisttp", "fisttpl (%eax)"),
    ("fisttp_word", "fisttps (%eax)"),
    ("fisttp_quad", "fisttpll (%eax)"),
    ("popcnt", "popcnt %eax,%ebx"),
    ("lzcnt", "lzcnt %eax,%ebx"),
    ("tzcnt", "tzcnt %eax,%ebx"),
    ("movbe", "movbe (%eax),%ebx"),
    ("crc32", "crc32l %eax,%ebx"),
    ("xsave", "xsave (%eax)"),
    ("vex_vaddps", "{vex3} vaddps %xmm1,%xmm2,%xmm3"),
    ("avx512", "vpxord %zmm1,%zmm2,%zmm3"),
    ("mask_register", "kmovw %k1,%k2"),
    # Spelled like a 486 instruction and a suffix, or like one with a prefix.
    ("sarx", "sarx %eax,%ebx,%ecx"),
    ("rorx", "rorx $3,%eax,%ebx"),
    ("mulx", "mulx %eax,%ebx,%ecx"),
    ("adcx", "adcx %eax,%ebx"),
    ("cmpsd_sse2", "cmpsd $0,%xmm1,%xmm0"),
    ("ds_cmov", ".byte 0x3e,0x0f,0x4c,0xd0  # ds cmovl %eax,%edx"),
    ("rep_cpuid", ".byte 0xf3,0x0f,0xa2  # repz cpuid"),
    ("data16_rdtsc", ".byte 0x66,0x0f,0x31  # data16 rdtsc"),
    ("lock_nop", ".byte 0xf0,0x90  # lock nop: #UD on every processor"),
    ("lock_register", ".byte 0xf0,0x01,0xd8  # lock add %ebx,%eax"),
    # What the 486 may run but no document promises, and what objdump cannot decode.
    ("icebp", ".byte 0xf1  # int1"),
    ("ffreep", "ffreep %st(1)"),
    ("fsetpm", ".byte 0xdb,0xe4  # fnsetpm, the 287's"),
    ("salc", ".byte 0xd6  # (bad)"),
    ("fcom_alias", ".byte 0xdc,0xd1  # (bad)"),
]

ALLOWED = [
    # Integer instructions of the 386 and the 486, with their prefixes and suffixes.
    ("rep_movsb", "rep movsb"),
    ("rep_stosl", "rep stosl"),
    ("repz_cmpsb", "repz cmpsb"),
    ("lock_incl", "lock incl (%eax)"),
    ("lock_xadd", "lock xadd %eax,(%ebx)"),
    ("lock_cmpxchg", "lock cmpxchgl %ecx,(%ebx)"),
    ("lock_bts", "lock btsl $3,(%eax)"),
    ("xacquire_lock", "xacquire lock incl (%eax)"),
    ("repz_ret", "repz ret"),
    ("ret_pop", "ret $0xc"),
    ("leave_enter", "enter $8,$0; leave"),
    ("extensions", "movzbl %al,%eax; movzwl (%eax),%eax; movswl -0x2(%ebp),%eax; movsbw %al,%ax"),
    ("conversions", "cltd; cwtl; cbtw; cwtd"),
    ("interrupts", "int3; int $0x21; into"),
    ("lea_padding", ".byte 0x8d,0x74,0x26,0x00  # lea 0x0(%esi,%eiz,1),%esi"),
    ("lea_short_padding", ".byte 0x8d,0x76,0x00  # lea 0x0(%esi),%esi"),
    ("xchg_padding", "xchg %ax,%ax"),
    ("data16_xchg", ".byte 0x66,0x66,0x90  # data16 xchg %ax,%ax"),
    ("nop", "nop"),
    ("pause", "pause"),  # F3 90: a 486 ignores the rep and runs the nop
    ("bswap", "bswap %eax"),
    ("cmpxchg", "cmpxchg %ecx,(%ebx); cmpxchgb %al,(%ebx)"),
    ("xadd", "xaddl %eax,(%ebx)"),
    ("indirect_branches", "jmp *%eax; jmp *0x6c403000(,%eax,4); call *0x4(%eax); call *%ecx"),
    ("notrack_jmp", "notrack jmp *%eax"),
    ("bnd_ret", "bnd ret"),
    ("branch_hint", ".byte 0x3e,0x74,0x00  # je,pt"),
    ("conditions", "setne %al; seta (%eax); jle .+2; loop .+2; jecxz .+2"),
    ("double_shifts", "shld $3,%eax,%ebx; shrd %cl,%eax,%ebx"),
    ("bit_scans", "btl $3,(%eax); bsf (%eax),%ecx; bsr %eax,%ecx"),
    ("arithmetic", "imul $10,%eax,%edx; idivl (%ebx); mull %ecx; sbbl $1,(%eax); negw %ax"),
    ("flags", "sahf; lahf; pushf; popf; pushw $3; pushl $3; push %ds; pusha; popa"),
    ("ports", "inb $0x60,%al; outb %al,$0x60; insb; outsl"),
    ("far", "ljmp $0x10,$0x1000; lcall *(%eax); lret $4; iret"),
    ("system", "invlpg (%eax); invd; wbinvd; lgdt (%eax); sgdt (%eax); smsw %eax; clts; hlt"),
    ("control_registers", "mov %cr0,%eax; mov %eax,%cr3; mov %dr7,%eax"),
    ("segments", "movl %fs:0x0,%eax; lds (%eax),%ebx; lss (%eax),%esp"),
    ("decimal", "aam; aad $5; daa; xlat"),
    ("protection", "bound %eax,(%ebx); arpl %ax,(%ebx); lar %eax,%ebx; lsl %eax,%ebx; verr %ax"),
    ("address_size", "addr16 mov (%si),%eax"),
    ("segment_prefixes", ".byte 0x2e,0x3e,0x90  # cs ds nop"),
    ("prefix_alone", ".byte 0x3e  # ds, on a line of its own at the routine's end"),
    # The 387's, as the 486DX has it.
    ("status_and_control", "fnstsw %ax; fnstsw -0xa(%ebp); fnstcw -0xc(%ebp); fldcw -0xa(%ebp); fnclex"),
    ("integer_loads", "filds (%eax); fildl (%eax); fildll (%eax)"),
    ("integer_stores", "fists (%eax); fistl (%eax); fistps (%eax); fistpl (%eax); fistpll (%eax)"),
    ("real_loads", "flds (%eax); fldl 0x8(%ebp); fldt (%eax); fld %st(1)"),
    ("real_stores", "fsts (%eax); fstl (%eax); fstps (%eax); fstpl -0x20(%ebp); fstpt (%eax); fstp %st(0)"),
    ("unordered_compares", "fucom %st(1); fucomp %st(1); fucompp"),
    ("compares", "fcoml 0x6c404028; fcomps (%eax); fcomp %st(1); fcompp; ficoml (%eax); ficomps (%eax); ftst; fxam"),
    ("transcendentals", "fsin; fcos; fsincos; fptan; fpatan; f2xm1; fyl2x; fyl2xp1"),
    ("remainders_and_roots", "fprem; fprem1; fsqrt; fscale; frndint; fxtract; fabs; fchs"),
    ("constants", "fldz; fld1; fldpi; fldl2t; fldl2e; fldlg2; fldln2"),
    ("stack", "fxch %st(1); ffree %st(2); fincstp; fdecstp; fnop"),
    ("real_arithmetic", "fadds (%eax); faddl (%eax); fsubrl (%eax); fmuls (%eax); fdivl (%eax); fdivrs (%eax)"),
    ("integer_arithmetic", "fiaddl (%eax); fiadds (%eax); fimull (%eax); fisubrl (%eax); fidivs (%eax)"),
    ("popping_arithmetic", "faddp %st,%st(1); fmulp %st,%st(1); fsubrp %st,%st(1); fdivrp %st,%st(1)"),
    ("environment", "fwait; fninit; finit; fnsave (%eax); frstor (%eax); fnstenv (%eax); fldenv (%eax)"),
    ("packed_decimal", "fbld (%eax); fbstp (%eax)"),
]

# Scope cases: (name, source, pairs, expected). A case's source holds its routines; "body" is the
# routine a scope must call. Pairs: each scope-opening routine of the case with its body, given to
# the check in place of the naming rule quorin's module follows, or None for that rule (a routine's
# body is its name and "Body"). Expected: ("pass", number of scopes) or ("fail",
# routines named), or ("nothing", None) for a module with no scope to check.
SET = "fnstcw -0xc(%ebp); mov -0xc(%ebp),%eax; and $0xf0c0,%ax; or $0x23f,%ax; mov %ax,-0xa(%ebp); fldcw -0xa(%ebp)"
STATUS = "fnstsw -0xa(%ebp); movzwl -0xc(%ebp),%eax; movzwl -0xa(%ebp),%edx; not %eax; and %edx,%eax; test $0x3f,%al"
RESTORE = "fldcw -0xc(%ebp)"
TRUNCATE = "fnstcw -0x1a(%ebp); mov -0x1a(%ebp),%ax; or $0xc,%ah; mov %ax,-0x1c(%ebp); fldcw -0x1c(%ebp); fistpl -0x20(%ebp); fldcw -0x1a(%ebp)"
BODY = "body: fldl (%eax); fsqrt; ret"
SETTER = "setter: push %ebp; mov %esp,%ebp; sub $0x10,%esp; fnstcw (%ecx); mov (%ecx),%ax; or $0x23f,%ax; mov %ax,-0x2(%ebp); fldcw -0x2(%ebp); leave; ret"
RESTORER = "restorer: push %ebp; mov %esp,%ebp; sub $0x10,%esp; fnstsw -0x2(%ebp); test $0x3f,-0x2(%ebp); je .Lkeep; fnclex; .Lkeep: fldcw (%ecx); leave; ret"
# (anonymous namespace)::body(), and auto WithExactArithmetic<&(anonymous namespace)::body>().
MANGLED_BODY = "__ZN12_GLOBAL__N_14bodyEv"
INSTANCE = "__Z19WithExactArithmeticIXadL_ZN12_GLOBAL__N_14bodyEvEEJEEDaDpT0_"

SCOPES = [
    ("one_restore", f"{BODY}; good: {SET}; call body; {STATUS}; je .L1; fnclex; .L1: {RESTORE}; leave; ret", "good=body", ("pass", 1)),
    ("no_call_between", f"{BODY}; merged: {SET}; {STATUS}; je .L1; fnclex; .L1: {RESTORE}; leave; ret", "merged=body", ("fail", ["merged"])),
    ("body_computed_before", f"{BODY}; early: call body; {SET}; {STATUS}; {RESTORE}; ret", "early=body", ("fail", ["early"])),
    ("body_computed_after", f"{BODY}; late: {SET}; {STATUS}; {RESTORE}; call body; ret", "late=body", ("fail", ["late"])),
    ("two_restores", f"{BODY}; good: {SET}; call body; {STATUS}; je .L1; fnclex; {RESTORE}; leave; ret; .L1: {RESTORE}; leave; ret", "good=body", ("pass", 1)),
    ("two_restores_no_call", f"{BODY}; merged: {SET}; {STATUS}; je .L1; fnclex; {RESTORE}; leave; ret; .L1: {RESTORE}; leave; ret", "merged=body", ("fail", ["merged"])),
    # Listed after the call, reached around it: only the jumps tell.
    ("restore_jumped_to_around_the_call", f"{BODY}; quick: {SET}; cmp $0,%ebx; je .L1; call body; {STATUS}; {RESTORE}; ret; .L1: {STATUS}; {RESTORE}; ret", "quick=body", ("fail", ["quick"])),
    ("call_on_one_path_only", f"{BODY}; skips: {SET}; cmp $0,%ebx; je .L1; call body; .L1: {STATUS}; {RESTORE}; ret", "skips=body", ("fail", ["skips"])),
    # GCC -O2 lifts a const body out of a loop and leaves the scope empty inside it.
    ("loop_without_body", f"{BODY}; hoisted: call body; .L1: fnstcw 0x14(%esp); mov 0x14(%esp),%eax; or $0x23f,%eax; mov %ax,0x16(%esp); fldcw 0x16(%esp); fnstsw 0x16(%esp); fldcw 0x14(%esp); dec %ecx; jne .L1; ret", "hoisted=body", ("fail", ["hoisted"])),
    ("esp_relative", f"{BODY}; good: fnstcw 0x14(%esp); mov 0x14(%esp),%eax; or $0x23f,%eax; mov %ax,0x16(%esp); fldcw 0x16(%esp); call body; fnstsw 0x16(%esp); fldcw 0x14(%esp); ret", "good=body", ("pass", 1)),
    ("truncation_alone", f"rounds: fldl (%eax); {TRUNCATE}; ret", "", ("nothing", None)),
    ("truncation_beside_a_scope", f"{BODY}; good: fldl (%eax); {TRUNCATE}; {SET}; call body; {STATUS}; {RESTORE}; leave; ret", "good=body", ("pass", 1)),
    ("truncation_inside_a_scope", f"{BODY}; good: {SET}; fldl (%eax); {TRUNCATE}; call body; {STATUS}; {RESTORE}; leave; ret", "good=body", ("pass", 1)),
    ("truncating_body_merged", f"{BODY}; merged: {SET}; fldl (%eax); {TRUNCATE}; {STATUS}; {RESTORE}; leave; ret", "merged=body", ("fail", ["merged"])),
    ("returns_with_the_module_word", f"{BODY}; leaky: {SET}; call body; cmp $0,%ebx; je .L1; {STATUS}; {RESTORE}; .L1: ret", "leaky=body", ("fail", ["leaky"])),
    # The scope's two ends out of line: a routine that returns with the module's word set, and
    # one that reads the status and loads a word it did not save.
    ("out_of_line", f"{BODY}; {SETTER}; {RESTORER}; good: lea -0xa(%ebp),%ecx; call setter; call body; lea -0xa(%ebp),%ecx; call restorer; ret", "good=body", ("pass", 1)),
    ("out_of_line_no_call", f"{BODY}; {SETTER}; {RESTORER}; merged: lea -0xa(%ebp),%ecx; call setter; call restorer; ret", "merged=body", ("fail", ["merged"])),
    ("out_of_line_body_before", f"{BODY}; {SETTER}; {RESTORER}; early: call body; lea -0xa(%ebp),%ecx; call setter; call restorer; ret", "early=body", ("fail", ["early"])),
    ("constructor_inline_destructor_not", f"{BODY}; {RESTORER}; good: {SET}; call body; lea -0xc(%ebp),%ecx; call restorer; ret", "good=body", ("pass", 1)),
    ("constructor_inline_destructor_not_no_call", f"{BODY}; {RESTORER}; merged: {SET}; lea -0xc(%ebp),%ecx; call restorer; ret", "merged=body", ("fail", ["merged"])),
    # A push between moves %esp: the restore names the saved word by another address.
    ("restore_through_another_address", f"{BODY}; good: fnstcw 0x14(%esp); mov 0x14(%esp),%eax; or $0x23f,%eax; mov %ax,0x16(%esp); fldcw 0x16(%esp); push %eax; call body; fnstsw 0x1a(%esp); fldcw 0x18(%esp); pop %eax; ret", "good=body", ("pass", 1)),
    ("restore_through_another_address_no_call", f"{BODY}; merged: fnstcw 0x14(%esp); mov 0x14(%esp),%eax; or $0x23f,%eax; mov %ax,0x16(%esp); fldcw 0x16(%esp); push %eax; fnstsw 0x1a(%esp); fldcw 0x18(%esp); pop %eax; call body; ret", "merged=body", ("fail", ["merged"])),
    ("several_routines", f"{BODY}; first: {SET}; call body; {STATUS}; {RESTORE}; ret; second: {SET}; {STATUS}; {RESTORE}; ret; third: {SET}; call body; {STATUS}; {RESTORE}; ret", "first=body second=body third=body", ("fail", ["second"])),
    ("no_x87", "plain: mov $1,%eax; ret", "", ("nothing", None)),
    # Each scope with its own body: a call of any other routine between the two words is not it.
    ("calls_another_routine", f"{BODY}; other: fldl (%eax); ret; wrong: {SET}; call other; {STATUS}; {RESTORE}; ret", "wrong=body", ("fail", ["wrong"])),
    ("calls_its_body_among_others", f"{BODY}; other: ret; good: {SET}; call other; call body; call other; {STATUS}; {RESTORE}; ret", "good=body", ("pass", 1)),
    # The body inlined into its scope: its arithmetic under the host's word, the calls it made
    # (wsprintfA through the import table, a routine of the module) left in the scope.
    ("body_inlined_its_calls_left", f"write_text: ret; inlined: {SET}; fldl (%eax); fadd %st(0),%st; call *0x6c41f030; call write_text; {STATUS}; {RESTORE}; ret", "inlined=body", ("fail", ["inlined"])),
    ("body_on_one_path_another_call_on_the_other", f"{BODY}; other: ret; partial: {SET}; cmp $0,%ebx; je .L1; call body; jmp .L2; .L1: call other; .L2: {STATUS}; {RESTORE}; ret", "partial=body", ("fail", ["partial"])),
    ("call_through_a_pointer", f"{BODY}; pointer: {SET}; call *%esi; {STATUS}; {RESTORE}; ret", "pointer=body", ("fail", ["pointer"])),
    ("calls_another_scopes_body", f"{BODY}; other: ret; first: {SET}; call other; {STATUS}; {RESTORE}; ret; second: {SET}; call other; {STATUS}; {RESTORE}; ret", "first=body second=other", ("fail", ["first"])),
    # The pairing against the module: every scope-opening routine in it, every entry opening a
    # scope there, every name meaning one routine.
    ("scope_missing_from_the_pairing", f"{BODY}; good: {SET}; call body; {STATUS}; {RESTORE}; ret; stray: {SET}; call body; {STATUS}; {RESTORE}; ret", "good=body", ("fail", ["stray"])),
    ("paired_routine_opens_no_scope", f"{BODY}; good: {SET}; call body; {STATUS}; {RESTORE}; ret; unscoped: call body; ret", "good=body unscoped=body", ("fail", ["unscoped"])),
    ("paired_routine_not_in_the_module", f"{BODY}; good: {SET}; call body; {STATUS}; {RESTORE}; ret", "good=body gone=body", ("fail", ["gone"])),
    ("paired_name_means_two_routines", f"{BODY}; __Z4goodjj@8: {SET}; call body; {STATUS}; {RESTORE}; ret; __Z4goodv: {SET}; call body; {STATUS}; {RESTORE}; ret", "good=body", ("fail", ["good"])),
    # Names as objdump -C shows a C++ module's: in the anonymous namespace, with arguments and
    # stdcall's suffix. A clone of the body (GCC's interprocedural work) is not the body.
    ("demangled_names", f"{MANGLED_BODY}: fldl (%eax); ret; __Z4goodjj@8: {SET}; call {MANGLED_BODY}; {STATUS}; {RESTORE}; ret", "good=body", ("pass", 1)),
    # A template kept out of line opens the scope itself, and its name says its body: the
    # table's routine is then the one calling it. Inlined, the body leaves its calls in the instance.
    ("template_instance", f"{MANGLED_BODY}: fldl (%eax); ret; {INSTANCE}: {SET}; call {MANGLED_BODY}; {STATUS}; {RESTORE}; ret; good: call {INSTANCE}; ret", "good=body", ("pass", 1)),
    ("template_instance_alone", f"{MANGLED_BODY}: fldl (%eax); ret; {INSTANCE}: {SET}; call {MANGLED_BODY}; {STATUS}; {RESTORE}; ret", "", ("pass", 1)),
    ("template_instance_body_inlined", f"write_text: ret; {INSTANCE}: {SET}; fldl (%eax); call *0x6c41f030; call write_text; {STATUS}; {RESTORE}; ret; good: call {INSTANCE}; ret", "good=body", ("fail", ["auto WithExactArithmetic<&(anonymous namespace)::body>()", "good"])),
    ("template_instance_of_another_body", f"other: ret; {MANGLED_BODY}: fldl (%eax); ret; {INSTANCE}: {SET}; call {MANGLED_BODY}; {STATUS}; {RESTORE}; ret; good: call {INSTANCE}; ret", "good=other", ("fail", ["good"])),
    # The naming rule: each scope calls the body named after its routine, itself or through the
    # template instance it calls.
    ("rule_body_named_after_its_routine", f"goodBody: fldl (%eax); ret; good: {SET}; call goodBody; {STATUS}; {RESTORE}; ret", None, ("pass", 1)),
    ("rule_body_named_after_another_routine", f"otherBody: fldl (%eax); ret; good: {SET}; call otherBody; {STATUS}; {RESTORE}; ret", None, ("fail", ["good"])),
    ("rule_body_not_so_named", f"{BODY}; good: {SET}; call body; {STATUS}; {RESTORE}; ret", None, ("fail", ["good"])),
    ("rule_instance_of_another_routines_body", f"{MANGLED_BODY}: fldl (%eax); ret; {INSTANCE}: {SET}; call {MANGLED_BODY}; {STATUS}; {RESTORE}; ret; good: call {INSTANCE}; ret", None, ("fail", ["good"])),
    ("clone_of_the_body", f"{MANGLED_BODY}.isra.0: fldl (%eax); ret; __Z4goodjj@8: {SET}; call {MANGLED_BODY}.isra.0; {STATUS}; {RESTORE}; ret", "good=body", ("fail", ["good(unsigned int, unsigned int)@8", "good"])),
]


def assemble(folder, name, sources):
    """Assembles sources, a list of (case, source), into one object. Returns its path, or None
    and the assembler's errors each with the case of its line."""
    path, lines, case_of_line = os.path.join(folder, name), [".text"], {}
    for case, source in sources:
        for line in source.split("; "):
            lines.append(line)
            case_of_line[len(lines)] = case
    with open(path + ".s", "w") as out:
        out.write("\n".join(lines) + "\n")
    result = subprocess.run([ASSEMBLER, "--32", path + ".s", "-o", path + ".o"], capture_output=True, text=True)
    if result.returncode == 0:
        return path + ".o", []
    errors = []
    for error in result.stderr.splitlines():
        line = re.match(r".*?\.s:(\d+): (.*)", error)
        if line:
            errors.append((case_of_line.get(int(line.group(1)), name), f"does not assemble: {line.group(2)}"))
    return None, errors or [(name, f"does not assemble: {result.stderr.strip()}")]


def run(check, path):
    result = subprocess.run([check, path], capture_output=True, text=True)
    return result.returncode, (result.stdout + result.stderr).strip().splitlines()


def instruction_cases(folder):
    """Runs the instruction check twice: on every case, each refused one followed by an allowed
    routine so that a refusal named after its neighbour shows, and on the allowed ones alone.
    Returns (number of cases, [(case, problem)])."""
    label = lambda routine: f"case_{routine}"
    describe = lambda routine, source, verdict: f"{verdict} {label(routine)}: {source}"
    cases = [(describe(r, source, "refused"), f"{label(r)}: {source}; fence_{r}: nop") for r, source in REFUSED]
    cases += [(describe(r, source, "allowed"), f"{label(r)}: {source}") for r, source in ALLOWED]
    failures = []
    path, errors = assemble(folder, "instructions", cases)
    if errors:
        return len(cases), errors
    status, lines = run(CHECK_INSTRUCTIONS, path)
    named = {}
    for line in lines:
        refusal = re.match(r"check_instructions: (.*): [0-9a-f]+: (.*)$", line)
        if refusal:
            named.setdefault(refusal.group(1), []).append(refusal.group(2))
    for routine, source in REFUSED:
        if label(routine) not in named:
            failures.append((describe(routine, source, "refused"), "expected refused and named with its routine; got no line naming it"))
    for routine, source in ALLOWED:
        if label(routine) in named:
            failures.append((describe(routine, source, "allowed"), f"expected allowed; got {' | '.join(named[label(routine)])}"))
    for routine in named:
        if routine.startswith("fence_"):
            failures.append((f"refused case_{routine[6:]}", f"expected named with its own routine; got {routine}: {named[routine]}"))
    last = re.fullmatch(r"check_instructions: (\d+) of (\d+) instructions are beyond the 486DX", lines[-1] if lines else "")
    refusals = sum(len(found) for found in named.values())
    if status == 0 or not last or int(last.group(1)) != refusals:
        failures.append(("every case together", f"expected status 1 and last line '{refusals} of M instructions are "
                                                f"beyond the 486DX'; got status {status}: {lines[-1] if lines else ''}"))

    path, errors = assemble(folder, "allowed", [(describe(r, s, "allowed"), f"{label(r)}: {s}") for r, s in ALLOWED])
    status, lines = run(CHECK_INSTRUCTIONS, path) if path else (None, [])
    if errors or status != 0 or len(lines) != 1 or not re.fullmatch(r"check_instructions: all \d+ instructions run on a 486DX", lines[0]):
        failures.append(("the allowed cases alone", f"expected status 0 and one line 'all M instructions run on a 486DX'; "
                                                    f"got status {status}: {' | '.join(lines[-3:])}"))
    return len(cases) + 2, failures


def scope_case(folder, name, source, pairs, expected):
    path, errors = assemble(folder, f"scope_{name}", [(name, source)])
    if errors:
        return [problem for _, problem in errors]
    table = ["--pairs", pairs] if pairs is not None else []
    result = subprocess.run([CHECK_EXACT_SCOPES, path, *table], capture_output=True, text=True)
    status, lines = result.returncode, (result.stdout + result.stderr).strip().splitlines()
    last = lines[-1] if lines else ""
    outcome, detail = expected
    got = f"status {status}: {' | '.join(lines)}"
    if outcome == "pass":
        scopes = "1 scope calls its own body" if detail == 1 else f"all {detail} scopes call their own body"
        if status == 0 and len(lines) == 1 and last.startswith(f"check_exact_scopes: {scopes} "):
            return []
        return [f"expected to pass with {detail} scopes; got {got}"]
    if outcome == "fail":
        named = {line.split(": ")[1] for line in lines[:-1] if line.startswith("check_exact_scopes: ")}
        if status != 0 and named == set(detail) and "scopes are at fault" in last:
            return []
        return [f"expected to fail naming {', '.join(detail)}; got {got}"]
    if status != 0 and "nothing was checked" in last:
        return []
    return [f"expected to fail with no scope to check; got {got}"]


def main():
    argparse.ArgumentParser().parse_args()
    with tempfile.TemporaryDirectory(prefix="check_code_test.") as folder, \
            concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        instructions = pool.submit(instruction_cases, folder)
        scopes = {f"scope {name}": pool.submit(scope_case, folder, name, source, pairs, expected)
                  for name, source, pairs, expected in SCOPES}
        total, failures = instructions.result()
        failures += [(case, problem) for case, job in scopes.items() for problem in job.result()]
    for case, problem in failures:
        print(f"FAIL {case}\n     {problem}")
    total += len(scopes)
    print(f"check_code_test: {total - len(failures)} of {total} cases as expected")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
