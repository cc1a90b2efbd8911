#pragma once
// One running copy per user folder: a lock file that holds the process id of the copy that owns
// it. The lock belongs to the open file, so the system drops it when the owner ends in any way;
// a file left by a copy that is gone is simply taken over.
//
// POSIX: an exclusive, non-blocking flock() on the file. Windows must do the same with a file
// opened by CreateFile without FILE_SHARE_WRITE (or LockFileEx on it), kept open for the life of
// the process, and read the other copy's process id from the file when the lock is refused.
#include <string>

namespace Zem::Platform {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock at path and writes this process's id into the file. 0 when this process now
    // holds it; the other copy's process id when that copy holds it (-1 when it cannot be read);
    // -2 when the file cannot be opened at all (no lock is held then either).
    long acquire(const std::string& path);
    bool held() const { return fd_ >= 0; }
    // Drops the lock and removes the file (also done by the destructor).
    void release();

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace Zem::Platform
