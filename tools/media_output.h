// What every media generator does around its own drawing or synthesis: take the media folder from
// the command line, make the sub-folder it writes into, and open and close its files so that any
// failure is reported on stderr and in the exit code. Header-only: each generator is its own program.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace MediaOutput {

// Sets `folder` to <media folder>/<sub> and creates it; 0 on success, otherwise the exit code
// (2 for a wrong command line, 1 for a folder that cannot be made).
inline int prepareFolder(int argc, char** argv, const char* sub, std::filesystem::path& folder) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <media folder>\n", argv[0]);
        return 2;
    }
    folder = std::filesystem::path(argv[1]) / sub;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "%s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}

// A file opened for writing; null (reported) when it cannot be.
inline std::FILE* openFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::perror(path.c_str());
    return file;
}

// Closes a file from openFile; true when it and every write before (`ok`) succeeded.
inline bool closeFile(std::FILE* file, const std::string& path, bool ok) {
    ok = !std::ferror(file) && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::perror(path.c_str());
    return ok;
}

}  // namespace MediaOutput
