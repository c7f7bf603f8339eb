// The bare program's start-up, entered from the boot sector in protected mode with flat segments
// and a stack below 0x90000. It clears the zero-initialised data, readies the x87 as a 486DX or
// Pentium has it (CR0: MP and NE set, so an unmasked x87 exception raises its fault, vector 16;
// EM and TS clear, so x87 instructions run), lets SSE run where the processor model has it, as an
// operating system of its day would (so that the model alone decides whether an SSE instruction
// runs), loads the fault table, runs PentiumMain and ends the emulator's run.
// Reads: the linker's symbols for the zero-initialised data; CPUID where the model has it.
// Writes: that data, CR0, CR4 where the model has SSE, the x87 state.
    .code32
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    mov $bss_start, %edi
    mov $bss_end, %ecx
    sub %edi, %ecx
    xor %eax, %eax
    rep stosb

    mov %cr0, %eax
    or $0x22, %eax              // MP, NE
    and $~0x0C, %eax            // EM, TS
    mov %eax, %cr0
    fninit

    // CPUID, where EFLAGS.ID can be changed (a 486 may lack it), leaf 1: where EDX says FXSR and
    // SSE (bits 24 and 25), CR4's OSFXSR and OSXMMEXCPT (bits 9 and 10). A model without SSE keeps
    // CR4 as it is, and its SSE instructions raise the invalid-opcode fault of the model itself.
    pushfl
    pop %eax
    mov %eax, %ecx
    xor $0x200000, %eax
    push %eax
    popfl
    pushfl
    pop %eax
    push %ecx
    popfl
    xor %ecx, %eax
    test $0x200000, %eax
    jz 2f
    mov $1, %eax
    cpuid
    and $0x03000000, %edx
    cmp $0x03000000, %edx
    jne 2f
    mov %cr4, %eax
    or $0x600, %eax
    mov %eax, %cr4
2:
    call LoadFaultTable
    call PentiumMain
    call EndRun
1:  hlt
    jmp 1b

    .section .note.GNU-stack, "", @progbits
