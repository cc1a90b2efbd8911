// LD_PRELOAD fixture: ov_read writes through a null pointer when it is called off the main thread
// (the music thread decodes), and is the library's own ov_read on the main thread.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vorbis/vorbisfile.h>

namespace {
int* volatile nowhere = nullptr;  // volatile: the compiler cannot see the store is a fault
}

extern "C" long ov_read(OggVorbis_File* vf, char* buffer, int length, int bigendianp, int word, int sgned,
                        int* bitstream) {
    if (syscall(SYS_gettid) != getpid()) *nowhere = 1;
    using Read = long (*)(OggVorbis_File*, char*, int, int, int, int, int*);
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "ov_read"));
    return real(vf, buffer, length, bigendianp, word, sgned, bitstream);
}
