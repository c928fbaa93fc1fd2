#include "platform/wait_read.h"

#include <cerrno>
#include <cstdint>

#if defined(__x86_64__) && defined(__linux__)
#include <ucontext.h>

// kavex_wait_read(fd, buf, n, woken): the flag's check, then read(2). A
// handler that finds the program from the check up to the syscall
// instruction itself (where the kernel puts it back to restart a read that
// a signal interrupted) sends it on to kavex_wait_read_woken. Once past the
// syscall the read has returned, and what it read is kept.
asm(R"(
    .pushsection .text.kavex_wait_read,"ax",@progbits
    .globl kavex_wait_read, kavex_wait_read_call, kavex_wait_read_woken
    .hidden kavex_wait_read, kavex_wait_read_call, kavex_wait_read_woken
    .type kavex_wait_read, @function
kavex_wait_read:
    cmpb $0, (%rcx)
    jne kavex_wait_read_woken
    movl %edi, %edi
    xorl %eax, %eax
kavex_wait_read_call:
    syscall
    ret
kavex_wait_read_woken:
    movq $-4, %rax
    ret
    .size kavex_wait_read, .-kavex_wait_read
    .popsection
)");

extern "C" long kavex_wait_read(int fd, void* buf, size_t n, const std::atomic<bool>* woken);
extern "C" const char kavex_wait_read_call[], kavex_wait_read_woken[];

namespace platform {

bool wait_read_endable() { return true; }

ssize_t wait_read(int fd, void* buf, size_t n, const std::atomic<bool>& woken) {
    static_assert(sizeof(std::atomic<bool>) == 1 && std::atomic<bool>::is_always_lock_free);
    const long r = kavex_wait_read(fd, buf, n, &woken);
    if (r < 0 && r > -4096) {
        errno = static_cast<int>(-r);
        return -1;
    }
    return r;
}

void end_wait_read(void* context) {
    if (!context) return;
    greg_t& pc = static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP];
    const auto at = static_cast<uintptr_t>(pc);
    if (at >= reinterpret_cast<uintptr_t>(&kavex_wait_read) && at <= reinterpret_cast<uintptr_t>(kavex_wait_read_call))
        pc = static_cast<greg_t>(reinterpret_cast<uintptr_t>(kavex_wait_read_woken));
}

}  // namespace platform

#else

namespace platform {

bool wait_read_endable() { return false; }

ssize_t wait_read(int, void*, size_t, const std::atomic<bool>&) {
    errno = ENOSYS;
    return -1;
}

void end_wait_read(void*) {}

}  // namespace platform

#endif
