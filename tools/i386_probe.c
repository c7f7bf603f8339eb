/* Which machine a 32-bit Linux program is told it runs on (tools/setup.sh --runs-i386-natively).
 * An x86-64 kernel that runs the program itself answers "x86_64" (the probe first leaves the 32-bit
 * personality of linux32, under which the kernel would answer "i686"); qemu-user answers for the
 * processor it emulates, "i686", whatever the host and the personality. No C library: built with
 * gcc -m32 -static -nostdlib, it needs no 32-bit libraries installed.
 * Reads: the machine name (system call uname). Writes: its own personality (to Linux's plain
 * one), and the machine name and a newline to stdout; exit 0, or 1 if a call failed. */
struct MachineNames {
    char system[65], node[65], release[65], version[65], machine[65], domain[65];
};

static long SystemCall(long number, long first, long second, long third) {
    long result;
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(first), "c"(second), "d"(third) : "memory");
    return result;
}

enum { ExitCall = 1, WriteCall = 4, UnameCall = 122, PersonalityCall = 136, PlainLinux = 0 };

void _start(void) {
    static struct MachineNames names;
    long status = 1;
    if (SystemCall(PersonalityCall, PlainLinux, 0, 0) >= 0 && SystemCall(UnameCall, (long)&names, 0, 0) == 0) {
        long length = 0;
        while (length < 64 && names.machine[length] != '\0') ++length;
        names.machine[length] = '\n';
        status = SystemCall(WriteCall, 1, (long)names.machine, length + 1) == length + 1 ? 0 : 1;
    }
    SystemCall(ExitCall, status, 0, 0);
    for (;;) {
    }
}
