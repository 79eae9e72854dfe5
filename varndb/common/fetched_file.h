// A fetched file put in place in a folder, safe against what the folder
// holds under the target's name:
//   - The name is opened once, never following a symlink and never waiting
//     (a pipe without a reader fails at once), and the descriptor decides.
//   - A device, a pipe or another file that is not a plain file is written
//     in place through that descriptor.
//   - A plain file, a missing name or a symlink: the file is written into an
//     unnamed temporary file of the folder (a named one, holding a lock,
//     where the file system has no unnamed ones), flushed to the disk and
//     closed, and renamed over the name only once all of that succeeded;
//     the folder is flushed after the rename. The rename replaces a symlink
//     itself; an earlier plain copy gives the new file its permission bits.
//   - The gathered way, the one way without a rename: when the folder's
//     rights refuse the station a new file but an earlier plain copy may be
//     written, the file is gathered in an unnamed file of the temporary
//     folder ($TMPDIR, else /tmp) and copied over the copy once whole. Room
//     for the whole file is taken first where the file system can take it
//     ahead, so a full disk fails the fetch before the copy is touched, and
//     the calling thread holds off every signal it can while it writes over
//     the copy; a SIGKILL, a power loss or a write error in spite of that
//     room during the copy can still leave the copy part-written.
// A fetch that fails, or whose process is killed, leaves an earlier copy as
// it was and nothing beside it: each fetch first removes the temporary files
// of fetches whose process has gone. The exceptions: the gathered way while
// it writes over the copy, and a failed flush of the folder after the
// rename, a failure with the new file already in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varndb {

struct FetchOptions {
    // Off: the fetch takes the way of a file system without unnamed files.
    bool unnamedFiles = true;
    // Called after each piece the gathered way wrote over the earlier copy,
    // with the bytes written so far: a place where tests end the process.
    void (*overCopy)(std::uint64_t written) = nullptr;
};

class FetchedFile {
public:
    // Opens the way to directory/name (name: a plain file name); check ok().
    FetchedFile(const std::string& directory, const std::string& name, FetchOptions options = {});
    ~FetchedFile();  // an unfinished file is dropped
    FetchedFile(const FetchedFile&) = delete;
    FetchedFile& operator=(const FetchedFile&) = delete;

    bool ok() const { return fault_ == Fault::none; }
    bool write(const void* bytes, std::size_t n);
    // Puts the whole file in place; false when that failed.
    bool finish();
    // Why the fetch failed, for errText; the path cut to pathWidth characters.
    std::string error(int pathWidth) const;
    // The system's reason (an errno value) for the failure; 0 when none.
    int reason() const { return reason_; }

private:
    enum class Fault { none, open, no_reader, no_temporary, write };
    enum class Way { in_place, unnamed, named, gathered };
    bool openTemporary(int mode);
    bool copyOver();
    bool fail(Fault f);

    std::string path_, name_, temp_;  // temp_: the named temporary file
    FetchOptions options_;
    int dir_ = -1, target_ = -1, out_ = -1;
    Way way_ = Way::in_place;
    Fault fault_ = Fault::none;
    int reason_ = 0;
};

// Removes the temporary files that fetches into the folder left when their
// process ended before they were put in place.
void sweep_fetch_leftovers(int dirFd);

} // namespace varndb
