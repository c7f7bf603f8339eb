// The floppy's boot sector: the BIOS loads it at 0x7C00 and runs it in real mode. It reads the
// program that follows it on the disk, sector by sector, to 0x10000 (below 640 KB, as the BIOS
// allows), opens the A20 gate, loads a flat GDT (code and data over all 4 GB), switches to
// protected mode and jumps to the program's first byte. The image builder writes the number of
// sectors to read into the word before the boot signature.
// Reads: the floppy through the BIOS (drive number in DL). Writes: memory from 0x10000 up.
    .code16
    .section .text
    .globl _start
_start:
    cli
    xor %ax, %ax
    mov %ax, %ds
    mov %ax, %ss
    mov $0x7C00, %sp
    mov %dl, drive
    sti

    // Sector 2 onward (cylinder 0, head 0, sector 2): 18 sectors a track, two heads.
    mov $0x1000, %ax        // 0x1000:0000 = 0x10000
    mov %ax, %es
    xor %bx, %bx
    mov $2, %cl             // sector, from 1
    xor %ch, %ch            // cylinder
    xor %dh, %dh            // head
    mov sectors, %si
1:  test %si, %si
    jz 3f
    mov $5, %di             // tries
2:  mov $0x0201, %ax        // read one sector
    mov drive, %dl
    push %cx
    push %dx
    int $0x13
    pop %dx
    pop %cx
    jnc 4f
    dec %di
    jz fail
    xor %ax, %ax            // reset the drive and try again
    int $0x13
    jmp 2b
4:  mov %es, %ax            // next 512 bytes
    add $0x20, %ax
    mov %ax, %es
    dec %si
    inc %cl
    cmp $19, %cl
    jb 1b
    mov $1, %cl
    xor $1, %dh
    jnz 1b
    inc %ch
    jmp 1b

3:  in $0x92, %al           // the A20 gate, by the system control port
    or $2, %al
    and $0xFE, %al
    out %al, $0x92

    cli
    lgdt gdt_pointer
    mov %cr0, %eax
    or $1, %eax
    mov %eax, %cr0
    ljmp $0x08, $protected

fail:                       // say so where the output goes, marked as the program marks its lines
    cld
    mov $failed, %si
5:  lodsb
    test %al, %al
    jz 6f
    out %al, $0xE9
    jmp 5b
6:  hlt
    jmp 6b

    .code32
protected:
    mov $0x10, %ax
    mov %ax, %ds
    mov %ax, %es
    mov %ax, %fs
    mov %ax, %gs
    mov %ax, %ss
    mov $0x90000, %esp
    jmp *entry

entry: .long 0x10000
drive: .byte 0
failed: .asciz "\x1eboot: the disk could not be read\n"

    .p2align 3
gdt:
    .quad 0                         // null
    .quad 0x00CF9A000000FFFF        // 0x08: code, base 0, limit 4 GB, 32-bit
    .quad 0x00CF92000000FFFF        // 0x10: data, base 0, limit 4 GB
gdt_pointer:
    .word gdt_pointer - gdt - 1
    .long gdt

    .org 508
sectors: .word 0                    // written by the image builder
    .word 0xAA55

    .section .note.GNU-stack, "", @progbits
