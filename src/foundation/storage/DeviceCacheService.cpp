/*
 * Stores the cache payload in a single file through POSIX calls. SaveSync encodes the payload into
 * a temporary file, flushes it, renames it into place and then syncs the directory, so a failure
 * before the rename leaves the previous file untouched. LoadSync goes the other way, decoding the
 * file and passing the payload to LoadEntries. The steps of a save depend on their order: renaming
 * before the flush could leave an incomplete file after a power loss.
 */
#include "foundation/storage/DeviceCacheService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/logging/Logger.h"
#include "foundation/storage/CacheFileFormat.h"

namespace Orvane::Utils::Storage {

namespace {

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Creates the missing directories of the path, each 0700.
bool EnsureDirectory(const std::filesystem::path& directory) {
  // Ends the recursion for relative paths: for a missing "a/b" it visits "a/b", "a" and the empty
  // path, then creates "a" and "b" on the way back.
  if (directory.empty()) return true;
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return true;
  if (!EnsureDirectory(directory.parent_path())) return false;
  // EEXIST counts as success because the directory may have been created by someone else since the
  // check above.
  if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
    Logger::LogWarning("StoreCache: cannot create {0}: {1}", {directory.string(), ErrnoText(errno)});
    return false;
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so the loop goes on from the count done so far. A
    // call interrupted by a signal before writing anything is simply repeated.
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Flushes the directory entry, so that the rename itself survives a crash. Errors are ignored
// because the new file is already in place by then. An empty path means the file lies in the
// working directory.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::shared_ptr<DeviceCacheService> DeviceCacheService::Create(const std::filesystem::path& pathCache,
                                                               WorkRunner runner, CacheObjectRegistry& registry) {
  return std::shared_ptr<DeviceCacheService>(new DeviceCacheService(pathCache / kFileName, std::move(runner), registry));
}

DeviceCacheService::DeviceCacheService(std::filesystem::path filePath, WorkRunner runner,
                                       CacheObjectRegistry& registry)
    : AbstractCacheService(std::move(runner), registry), filePath_(std::move(filePath)) {}

bool DeviceCacheService::SaveSync(const std::string& payload) {
  Logger::LogWarning("StoreCache: saving {0}", {filePath_.string()});
  const std::filesystem::path directory = filePath_.parent_path();
  if (!EnsureDirectory(directory)) return false;

  // The suffix is added to the full path, so both names share a directory and the rename stays
  // within one file system.
  const std::filesystem::path temp = filePath_.string() + kTempSuffix;
  ::unlink(temp.c_str());  // a leftover of an interrupted save
  // O_EXCL makes the open fail if the name exists, so the data never goes into a file or through a
  // link that is already there.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    Logger::LogWarning("StoreCache: cannot create {0}: {1}", {temp.string(), ErrnoText(errno)});
    return false;
  }
  const std::string file = CacheFileFormat::Encode(payload);
  // fchmod sets the exact mode, since the umask can reduce the one given to open. The chain stops
  // at the first failure, and errno is saved next because close may change it.
  bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, file) && ::fsync(fd) == 0;
  const int writeError = errno;
  // close stands on the left so that it runs even when ok is already false; otherwise a failed
  // write would leak the descriptor.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    Logger::LogWarning("StoreCache: cannot write {0}: {1}", {temp.string(), ErrnoText(writeError)});
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), filePath_.c_str()) != 0) {
    Logger::LogWarning("StoreCache: cannot replace {0}: {1}", {filePath_.string(), ErrnoText(errno)});
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(directory);
  return true;
}

bool DeviceCacheService::LoadSync() {
  std::error_code error;
  if (!std::filesystem::exists(filePath_, error)) return false;

  // Stays empty when the file is unreadable, too large or damaged, and is still passed to
  // LoadEntries, whose answer becomes the result.
  std::string payload;
  std::ifstream in(filePath_, std::ios::binary);
  // The size is tested before the content is read, so a file over 67108880 bytes (16 of header
  // plus 64 MiB) is not pulled into memory.
  const auto size = std::filesystem::file_size(filePath_, error);
  if (!in || error) {
    Logger::LogWarning("LoadCache: cannot read {0}", {filePath_.string()});
  } else if (size > CacheFileFormat::kHeaderBytes + CacheFileFormat::kMaxPayloadBytes) {
    Logger::LogWarning("LoadCache: {0} is damaged: too large", {filePath_.string()});
  } else {
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    if (std::optional<std::string> decoded = CacheFileFormat::Decode(file, reason)) {
      payload = std::move(*decoded);
    } else {
      Logger::LogWarning("LoadCache: {0} is damaged: {1}", {filePath_.string(), reason});
    }
  }
  Logger::LogWarning("LoadCache: read {0}", {filePath_.string()});
  return LoadEntries(payload);
}

bool DeviceCacheService::DeleteFileSync() {
  // A missing file makes unlink fail too, so it is logged and reported like any other error.
  if (::unlink(filePath_.c_str()) != 0) {
    Logger::LogWarning("DeleteCache: cannot delete {0}: {1}", {filePath_.string(), ErrnoText(errno)});
    return false;
  }
  return true;
}

}  // namespace Orvane::Utils::Storage
