#pragma once
// User files: small text files kept for the player, in the local user folder or in the store
// client's remote storage (cloud flag). A name is reduced to its last component after the last
// "/" or "\"; an empty result, "." and ".." are refused, so a user file never lands outside its
// folder. Saves replace the whole file at once: a failed save keeps the previous file.
#include <string>

namespace Zem {

// Local saves log "Writing user file '%s'" and, on failure, "Error: Failed to write userfile %s".
// An empty content leaves an empty file but reports failure. Content above the 1 MiB a load
// accepts is refused (logged, also for the cloud) and the previous file stays.
bool saveUserFile(const std::string& name, const std::string& content, bool cloud);
// The text up to the first zero byte of a file of at most 1 MiB; on failure the content stays as
// passed in (local loads log "Error: Failed to read userfile %s"). Nothing is logged for the cloud.
bool loadUserFile(const std::string& name, std::string& content, bool cloud);
bool userFileExists(const std::string& name, bool cloud);
void deleteUserFile(const std::string& name, bool cloud);

// Start-up: deletes what saves ended by a kill left behind (their temporary files) in the local
// user folder and the cloud folder, logging each.
void removeStaleSaveFiles();

// $XDG_DATA_HOME/<company>/<title> with the sanitised names of the running application, created
// when missing; empty when it cannot be had.
std::string localUserFolder();

// The folder for the store client's remote storage: "cloud" below the local user folder of these
// (unsanitised) names; empty, meaning no remote storage, when the command line holds --cloud=off.
std::string cloudStorageFolder(const std::string& company, const std::string& title);

}  // namespace Zem
