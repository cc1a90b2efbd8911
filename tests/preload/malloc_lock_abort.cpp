// LD_PRELOAD fixture: malloc, free, calloc and realloc run under one lock, as the C library's arena
// lock, and the Nth call (N from ZEM_ABORT_AT_MALLOC, default 200000) raises SIGABRT while it
// holds the lock, as the library does when it finds the heap corrupted. From then on every
// allocation, on any thread, waits for ever.
//
// As the C library does with its arena locks, fork() takes the lock and both sides release it, so
// the child of a fork made while another thread allocates does not inherit it held.
//
// Only the main thread's calls count, and it is the one that aborts; with
// ZEM_ABORT_MALLOC_THREAD=other every thread's calls count, and the abort happens on a thread of
// this library's own (a stand-in for an engine or driver thread), which allocates once the count
// is reached.
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* p);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
}

namespace {

pthread_mutex_t heapLock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<long> calls{0};
long limit = 200000;
bool onOtherThread = false;
std::atomic<bool> armed{false};

long readLimit() {
    const char* text = std::getenv("ZEM_ABORT_AT_MALLOC");
    return text && *text ? std::atol(text) : 200000L;
}

thread_local bool isFaultThread = false;

// Under the lock: the call that reaches the limit aborts, holding it.
void count() {
    if (!armed.load(std::memory_order_relaxed)) return;
    if (onOtherThread) {
        if (isFaultThread) raise(SIGABRT);
        calls.fetch_add(1);
    } else if (syscall(SYS_gettid) == getpid() && calls.fetch_add(1) + 1 == limit) {
        raise(SIGABRT);
    }
}

void* faultThread(void*) {
    while (calls.load() < limit) {
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
    isFaultThread = true;
    free(malloc(16));
    return nullptr;
}

__attribute__((constructor)) void start() {
    limit = readLimit();
    const char* thread = std::getenv("ZEM_ABORT_MALLOC_THREAD");
    onOtherThread = thread && std::strcmp(thread, "other") == 0;
    pthread_atfork([] { pthread_mutex_lock(&heapLock); }, [] { pthread_mutex_unlock(&heapLock); },
                   [] { pthread_mutex_unlock(&heapLock); });
    armed.store(true);
    if (onOtherThread) {
        pthread_t id;
        pthread_create(&id, nullptr, faultThread, nullptr);
        pthread_detach(id);
    }
}

}  // namespace

extern "C" void* malloc(size_t size) {
    pthread_mutex_lock(&heapLock);
    count();
    void* p = __libc_malloc(size);
    pthread_mutex_unlock(&heapLock);
    return p;
}

extern "C" void free(void* p) {
    if (!p) return;
    pthread_mutex_lock(&heapLock);
    __libc_free(p);
    pthread_mutex_unlock(&heapLock);
}

extern "C" void* calloc(size_t count_, size_t size) {
    pthread_mutex_lock(&heapLock);
    count();
    void* p = __libc_calloc(count_, size);
    pthread_mutex_unlock(&heapLock);
    return p;
}

extern "C" void* realloc(void* p, size_t size) {
    pthread_mutex_lock(&heapLock);
    count();
    void* q = __libc_realloc(p, size);
    pthread_mutex_unlock(&heapLock);
    return q;
}
