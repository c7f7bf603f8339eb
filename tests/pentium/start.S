// The bare program's start-up, entered from the boot sector in protected mode with flat segments
// and a stack below 0x90000. It clears the zero-initialised data, readies the x87 as a 486DX or
// Pentium has it (CR0: MP and NE set, so an unmasked x87 exception raises its fault, vector 16;
// EM and TS clear, so x87 instructions run), loads the fault table, runs PentiumMain and ends
// the emulator's run.
// Reads: the linker's symbols for the zero-initialised data. Writes: that data, CR0, the x87 state.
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

    call LoadFaultTable
    call PentiumMain
    call EndRun
1:  hlt
    jmp 1b

    .section .note.GNU-stack, "", @progbits
