#pragma once
// One running copy per user folder: a lock file that holds the process id of the copy that owns
// it. The lock belongs to the open file, so the system drops it when the owner ends in any way;
// a file left by a copy that is gone is simply taken over.
//
// POSIX: an exclusive, non-blocking flock() on the file. Windows: the file opened without sharing
// it for writing, kept open for the life of the process.
#include <cstdint>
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
    bool held() const { return handle_ != -1; }
    // Drops the lock and removes the file (also done by the destructor).
    void release();

private:
    std::intptr_t handle_ = -1;  // the open file: a descriptor, or a Windows handle
    std::string path_;
};

}  // namespace Zem::Platform
