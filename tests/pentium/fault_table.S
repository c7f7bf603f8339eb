// The bare program's fault table: the 32 processor exceptions, each with a stub that pushes its
// vector (and a zero where the processor pushes no error code) and jumps to one handler, which
// hands the vector, the error code and the faulting address to ReportFault. Nothing returns from
// a fault: ReportFault ends the run.
// Reads: nothing. Writes: the IDT register and the table.
    .code32
    .text

    .macro stub vector, pushes_error
fault\vector:
    .if \pushes_error == 0
    push $0
    .endif
    push $\vector
    jmp common
    .endm

    // Vectors 8, 10 to 14 and 17 push an error code of the processor's own.
    stub 0, 0;  stub 1, 0;  stub 2, 0;  stub 3, 0;  stub 4, 0;  stub 5, 0;  stub 6, 0;  stub 7, 0
    stub 8, 1;  stub 9, 0;  stub 10, 1; stub 11, 1; stub 12, 1; stub 13, 1; stub 14, 1; stub 15, 0
    stub 16, 0; stub 17, 1; stub 18, 0; stub 19, 0; stub 20, 0; stub 21, 0; stub 22, 0; stub 23, 0
    stub 24, 0; stub 25, 0; stub 26, 0; stub 27, 0; stub 28, 0; stub 29, 0; stub 30, 0; stub 31, 0

common:                             // the stack: vector, error code, faulting address, cs, flags
    call ReportFault                // ReportFault(vector, error, address): never returns
1:  hlt
    jmp 1b

    .globl LoadFaultTable
LoadFaultTable:
    mov $stubs, %esi
    mov $table, %edi
    mov $32, %ecx
2:  lodsl                           // an interrupt gate: offset, code selector 0x08, present, ring 0
    mov %ax, (%edi)
    movw $0x08, 2(%edi)
    movw $0x8E00, 4(%edi)
    shr $16, %eax
    mov %ax, 6(%edi)
    add $8, %edi
    loop 2b
    lidt table_pointer
    ret

    .section .rodata
stubs:
    .irp vector, 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31
    .long fault\vector
    .endr
table_pointer:
    .word 32 * 8 - 1
    .long table

    .bss
    .p2align 3
table:
    .skip 32 * 8

    .section .note.GNU-stack, "", @progbits
