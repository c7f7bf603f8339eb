/* The bare program's layout: loaded by the boot sector at 0x10000, code first (its start-up at the
   very first byte), then constants and data; the DLL's file follows where the image builder puts
   it, at program_end. The zero-initialised data lies at 3 MB, clear of what the boot sector
   loads; the DLL's image is mapped at 2 MB. */
ENTRY(_start)
SECTIONS
{
    . = 0x10000;
    .text : { *(.text.start) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    . = ALIGN(16);
    program_end = .;
    .bss 0x300000 (NOLOAD) : { bss_start = .; *(.bss .bss.* COMMON) bss_end = .; }
    /DISCARD/ : { *(.eh_frame .eh_frame_hdr .comment .note .note.*) }
}
ASSERT(SIZEOF(.init_array) == 0, "the bare program runs no static constructors: keep its data constant-initialised")
ASSERT(program_end < 0x60000, "the program and the DLL after it must fit below 640 KB")
