// A fetched file put in place in a folder, safe against what the folder
// holds under the target's name:
//   - The name is opened once, never following a symlink and never waiting
//     (a pipe without a reader fails at once), and the descriptor decides.
//   - A device, a pipe or another file that is not a plain file is written
//     in place through that descriptor.
//   - A plain file, a missing name or a symlink: the file is written into an
//     unnamed temporary file of the folder (a named one, holding a lock,
//     where the file system has no unnamed ones) and renamed over the name
//     only once it arrived whole. The rename replaces a symlink itself; an
//     earlier plain copy gives the new file its permission bits.
//   - When the folder takes no temporary file but an earlier plain copy may
//     be written, the file is gathered in an unnamed file of the temporary
//     folder ($TMPDIR, else /tmp) and copied over the copy once whole.
// A fetch that fails, or whose process is killed, leaves an earlier copy as
// it was and nothing beside it: each fetch first removes the temporary
// files of fetches whose process has gone.
#pragma once

#include <cstddef>
#include <string>

namespace varndb {

class FetchedFile {
public:
    // Opens the way to directory/name (name: a plain file name); check ok().
    FetchedFile(const std::string& directory, const std::string& name);
    ~FetchedFile();  // an unfinished file is dropped
    FetchedFile(const FetchedFile&) = delete;
    FetchedFile& operator=(const FetchedFile&) = delete;

    bool ok() const { return fault_ == Fault::none; }
    bool write(const void* bytes, std::size_t n);
    // Puts the whole file in place; false when that failed.
    bool finish();
    // Why the fetch failed, for errText; the path cut to pathWidth characters.
    std::string error(int pathWidth) const;

    // Tests: off, fetches take the way of a file system without unnamed
    // files (on by default).
    static void useUnnamedFiles(bool on);

private:
    enum class Fault { none, open, no_reader, no_temporary, write };
    enum class Way { in_place, unnamed, named, gathered };
    bool openTemporary(int mode);
    bool fail(Fault f);

    std::string path_, name_, temp_;  // temp_: the named temporary file
    int dir_ = -1, target_ = -1, out_ = -1;
    Way way_ = Way::in_place;
    Fault fault_ = Fault::none;
};

// Removes the temporary files that fetches into the folder left when their
// process ended before they were put in place.
void sweep_fetch_leftovers(int dirFd);

} // namespace varndb
