/*
 * Keeps named files in one folder and gives the program a single access point to them. A
 * StoreClient registers itself while it lives and owns a RemoteStorage only if it was given a
 * folder; the free function remoteStorage() goes through that registration. The file operations
 * build their path with pathOf() and treat its empty result as a refusal.
 */
#include "platform/store_client.h"

#include <climits>
#include <cstdio>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace Zem::Platform {
namespace {
// Not owned: the constructor sets it and the destructor clears it.
StoreClient* runningClient = nullptr;
}  // namespace

RemoteStorage::RemoteStorage(std::string folder) : folder_(std::move(folder)) {}

std::string RemoteStorage::pathOf(const std::string& name) const {
    if (folder_.empty() || name.empty() || name == "." || name == "..") return {};
    // The length 3 is needed to get the zero byte into the set; without it the string would end
    // before that byte.
    if (name.find_first_of(std::string("/\\\0", 3)) != std::string::npos) return {};
    return folder_ + "/" + name;
}

bool RemoteStorage::fileWrite(const std::string& name, const void* data, int32_t size) {
    const std::string path = pathOf(name);
    // Zero bytes with a null pointer are accepted and write an empty file.
    if (path.empty() || size < 0 || (size > 0 && !data)) return false;
    if (!createFolders(folder_)) return false;
    return replaceFile(path, static_cast<const char*>(data), static_cast<size_t>(size));
}

int32_t RemoteStorage::getFileSize(const std::string& name) const {
    const std::string path = pathOf(name);
    if (path.empty()) return 0;
    const FileStatus status = fileStatus(path);
    if (!status.isRegularFile) return 0;
    // Clamped before the cast: a 3 GiB file reports 2147483647 instead of a negative size.
    return status.size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(status.size);
}

int32_t RemoteStorage::fileRead(const std::string& name, void* buffer, int32_t size) const {
    const std::string path = pathOf(name);
    if (path.empty() || size <= 0 || !buffer || !isFile(path)) return 0;
    std::FILE* file = openFile(path, "rb");
    if (!file) return 0;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(size), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A short read is not a failure: asking for 100 bytes of a 40-byte file returns 40.
    return failed ? 0 : static_cast<int32_t>(read);
}

bool RemoteStorage::fileExists(const std::string& name) const {
    const std::string path = pathOf(name);
    return !path.empty() && fileStatus(path).isRegularFile;
}

bool RemoteStorage::fileDelete(const std::string& name) { return fileExists(name) && deleteFile(pathOf(name)); }

StoreClient::StoreClient(const std::string& cloudFolder) {
    if (!cloudFolder.empty()) storage_ = std::make_unique<RemoteStorage>(cloudFolder);
    runningClient = this;
}

StoreClient::~StoreClient() {
    // If a second client was created in the meantime, it is the registered one and stays so when
    // the first ends.
    if (runningClient == this) runningClient = nullptr;
}

StoreClient* StoreClient::instance() { return runningClient; }

RemoteStorage* remoteStorage() { return runningClient ? runningClient->remoteStorage() : nullptr; }

}  // namespace Zem::Platform
