#include "platform/wait_read.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#if defined(__x86_64__) && defined(__linux__)
#include <ucontext.h>
extern "C" long kavex_wait_read(int, void*, size_t, const std::atomic<bool>*);
extern "C" const char kavex_wait_read_call[], kavex_wait_read_woken[];
#endif

using namespace platform;

namespace {

struct Pipe {
    int r = -1, w = -1;
    Pipe() {
        int fds[2];
        if (pipe(fds) == 0) {
            r = fds[0];
            w = fds[1];
        }
    }
    ~Pipe() {
        close(r);
        close(w);
    }
};

std::atomic<bool> woken_by_signal{false};

extern "C" void wake_the_wait(int, siginfo_t*, void* context) {
    woken_by_signal = true;
    end_wait_read(context);
}

TEST(WaitRead, ReadsWhatIsThereButNothingOnceWoken) {
    if (!wait_read_endable()) GTEST_SKIP() << "the key wait polls here";
    Pipe p;
    ASSERT_EQ(write(p.w, "abc", 3), 3);
    std::atomic<bool> woken{true};
    char buf[8];
    errno = 0;
    EXPECT_EQ(wait_read(p.r, buf, sizeof buf, woken), -1);
    EXPECT_EQ(errno, EINTR);
    woken = false;
    ASSERT_EQ(wait_read(p.r, buf, sizeof buf, woken), 3) << "what was there is still there";
    EXPECT_EQ(std::string(buf, 3), "abc");
}

// The handler is installed to restart system calls, as the terminal's are:
// a read it did not end would go on waiting.
TEST(WaitRead, AHandlerEndsAReadThatIsBlocked) {
    if (!wait_read_endable()) GTEST_SKIP() << "the key wait polls here";
    Pipe p;
    struct sigaction sa {}, old {};
    sa.sa_sigaction = wake_the_wait;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_SIGINFO;
    ASSERT_EQ(sigaction(SIGUSR1, &sa, &old), 0);
    woken_by_signal = false;
    const pthread_t reader = pthread_self();
    std::mutex m;
    std::condition_variable cv;
    bool returned = false;
    std::thread kicker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(reader, SIGUSR1);
        // A read the signal did not end gets a byte at last, and the test fails rather than hangs.
        std::unique_lock lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(2), [&] { return returned; }))
            [[maybe_unused]] ssize_t w = write(p.w, "x", 1);
    });
    const std::atomic<bool> woken{false};
    char buf[8];
    errno = 0;
    const ssize_t n = wait_read(p.r, buf, sizeof buf, woken);
    const int e = errno;
    {
        std::lock_guard lock(m);
        returned = true;
    }
    cv.notify_one();
    kicker.join();
    sigaction(SIGUSR1, &old, nullptr);
    EXPECT_TRUE(woken_by_signal);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(e, EINTR);
}

#if defined(__x86_64__) && defined(__linux__)
// A signal that comes after the flag was found clear but before the read has
// begun: the handler finds the program counter anywhere from the check to
// the system call itself, where the kernel also leaves it to restart a read.
// Past the system call the read has returned and is left alone.
TEST(WaitRead, AHandlerBeforeTheReadBeganEndsItToo) {
    const auto first = reinterpret_cast<uintptr_t>(&kavex_wait_read);
    const auto call = reinterpret_cast<uintptr_t>(kavex_wait_read_call);
    const auto woken = static_cast<greg_t>(reinterpret_cast<uintptr_t>(kavex_wait_read_woken));
    ASSERT_LT(first, call);
    auto after_handler = [](uintptr_t pc) {
        ucontext_t uc{};
        uc.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(pc);
        end_wait_read(&uc);
        return uc.uc_mcontext.gregs[REG_RIP];
    };
    for (uintptr_t pc = first; pc <= call; ++pc) EXPECT_EQ(after_handler(pc), woken) << "at +" << pc - first;
    const uintptr_t past = call + 2;  // the syscall instruction is two bytes
    EXPECT_EQ(after_handler(past), static_cast<greg_t>(past));
    EXPECT_EQ(after_handler(first - 1), static_cast<greg_t>(first - 1));
    end_wait_read(nullptr);  // no context: nothing to do
}
#endif

}  // namespace
