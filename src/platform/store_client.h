#pragma once
// The store platform's client: started before and shut down after the run. Its remote storage
// keeps the cloud user files in a folder of their own, where a synchronisation tool can pick
// them up. Without a client, or with the cloud switched off, there is no remote storage at all.
#include <cstdint>
#include <memory>
#include <string>

namespace Zem::Platform {

// Cloud files by plain name. A name holding "/", "\" or a zero byte, an empty name, "." and ".."
// are refused, so no file is ever reached outside the folder.
class RemoteStorage {
public:
    explicit RemoteStorage(std::string folder);

    // Replaces the file with the bytes (never leaving a half-written file); the folder is created
    // when missing.
    bool fileWrite(const std::string& name, const void* data, int32_t size);
    // 0 for a missing file; files too large for 32 bits report INT32_MAX.
    int32_t getFileSize(const std::string& name) const;
    // Reads at most size bytes from the start; the number of bytes read (0 on failure).
    int32_t fileRead(const std::string& name, void* buffer, int32_t size) const;
    bool fileExists(const std::string& name) const;
    bool fileDelete(const std::string& name);

    const std::string& folder() const { return folder_; }

private:
    std::string pathOf(const std::string& name) const;  // empty for a refused name

    std::string folder_;
};

class StoreClient {
public:
    // cloudFolder: where the remote storage keeps its files; empty for no remote storage.
    explicit StoreClient(const std::string& cloudFolder);
    ~StoreClient();
    StoreClient(const StoreClient&) = delete;
    StoreClient& operator=(const StoreClient&) = delete;

    RemoteStorage* remoteStorage() { return storage_.get(); }

    static StoreClient* instance();

private:
    std::unique_ptr<RemoteStorage> storage_;
};

// The remote storage of the running store client; none without a client or with the cloud off.
RemoteStorage* remoteStorage();

}  // namespace Zem::Platform
