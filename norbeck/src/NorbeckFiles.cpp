// Files between a directory and the database: single files through the
// wrapper, and the upload of a directory's "<IMEI>.bin" files.
#include "NorbeckModule.h"

#include "file_name.h"
#include "pellin.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFiles = 100;         // names taken from one directory
constexpr std::size_t kMaxName = 127;  // characters kept of a name
// A candidate name is the 15-character IMEI plus the 4 characters of ".bin", for instance
// "123456789012345.bin".
constexpr std::size_t kCandidateLength = 19;
constexpr std::size_t kImeiLength = 15;
constexpr const char* kBinPattern = "*.bin";

// The names of the directory matching "*.bin", sorted, at most 100 and each
// cut to 127 characters; 0, or -1 with a text when the search cannot end.
int norbeck_FindFilesFromDir(const std::string& dir, const std::string& pattern, std::vector<std::string>& names,
                             int* piNrOfFilesFound, char* cErrMsg) {
    *piNrOfFilesFound = 0;
    // The output list is emptied first, so a failed or empty search never hands back names from an
    // earlier call.
    names.clear();
    DIR* hSearch = opendir(dir.c_str());
    // errno is taken right after opendir so that a failed open traces its own error number; after
    // a successful open it is replaced by ENOENT.
    int uiWin32ErrorNr = errno;
    std::vector<std::string> found;
    if (hSearch) {
        while (dirent* e = readdir(hSearch)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
            // With no flags, the star also matches a leading dot, so a hidden name such as
            // ".x.bin" is taken too.
            if (fnmatch(kBinPattern, e->d_name, 0) == 0) found.emplace_back(e->d_name);
        }
        uiWin32ErrorNr = ENOENT;  // no match: the "file not found" of an empty search
    }
    // A directory that cannot be opened and one without a match both end here with 0 and a count
    // of 0; the caller's stat check is what reports a missing directory.
    if (found.empty()) {
        norbeck_Trace("hSearch == INVALID_HANDLE_VALUE -> no files found '%s' [uiWin32ErrorNr: %d]", pattern.c_str(),
                      uiWin32ErrorNr);
        norbeck_Trace("*piNrOfFilesFound: %d", 0);
        if (hSearch) closedir(hSearch);
        return 0;
    }
    // The system hands the names out in no particular order.
    std::sort(found.begin(), found.end());
    // The cap comes after the sort, so the 100 names kept are the first 100 in byte order, not the
    // first 100 the system listed.
    for (std::string& name : found) {
        if (static_cast<int>(names.size()) == kMaxFiles) {
            norbeck_Trace("NrOfFilesFound >= %d -> break the search here", kMaxFiles);
            break;
        }
        if (name.size() > kMaxName) {
            norbeck_Trace("iStrlen > %d -> cut filename now", static_cast<int>(kMaxName + 1));
            name.resize(kMaxName);
        }
        names.push_back(name);
    }
    *piNrOfFilesFound = static_cast<int>(names.size());
    norbeck_Trace("*piNrOfFilesFound: %d", *piNrOfFilesFound);
    // A failed close gives -1 with a text even though the names are already filled in; the caller
    // then fails the whole run.
    if (int retVal = closedir(hSearch)) {
        norbeck_SetErrMsg(cErrMsg, "FindClose() retVal : %d", retVal);
        return -1;
    }
    return 0;
}

// Whether a name is "<15 characters without a letter>.bin"; always 0.
int norbeck_IsFoundFileCandidateForDb(const std::string& name, int* piIsCandidateForDb, char* cErrMsg) {
    // The answer goes only through the flag; the result is 0 on every path, so the caller never
    // checks it.
    norbeck_Trace("norbeck_IsFoundFileCandidateForDb(%s)...", name.c_str());
    *piIsCandidateForDb = 1;
    // ".bin" is looked for anywhere in the name; the "*.bin" search has already made sure it is at
    // the end.
    if (name.find(".bin") == std::string::npos) {
        *piIsCandidateForDb = 0;
        norbeck_Trace("extension not matching [.bin] -> *piIsCandidateForDb: %d", *piIsCandidateForDb);
        return 0;
    }
    if (name.size() != kCandidateLength) {
        *piIsCandidateForDb = 0;
        norbeck_Trace("strlen not matching [%d] -> *piIsCandidateForDb: %d", static_cast<int>(kCandidateLength),
                      *piIsCandidateForDb);
        return 0;
    }
    // Only letters are refused in the first 15 characters, so a name such as "12345-789012345.bin"
    // still counts as a candidate.
    if (std::any_of(name.begin(), name.begin() + kImeiLength,
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; })) {
        *piIsCandidateForDb = 0;
        norbeck_Trace("found alpha-char in filename -> *piIsCandidateForDb: %d", *piIsCandidateForDb);
        return 0;
    }
    norbeck_Trace("*piIsCandidateForDb: %d", *piIsCandidateForDb);
    return 0;
}

// Turns NULL arguments into empty texts for the trace lines; the wrapper still gets the original
// pointers.
const char* text(const char* s) { return s ? s : ""; }

} // namespace

int norbeck_PutFileToDb(const char* cImei, const char* cFileType, const char* cDirectory, const char* cFileName,
                        char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_PutFileToDb(%s,%s,%s,%s)...", text(cImei), text(cFileType), text(cDirectory),
                      text(cFileName));
        // The wrapper writes its own error text into cErrMsg; the driver only adds the failure
        // trace.
        if (pellin_PutFile(cImei, cFileType, cDirectory, cFileName, cErrMsg) != 0) return norbeck_Failed(cErrMsg);
        return 0;
    });
}

int norbeck_GetFileFromDb(const char* cImei, const char* cFileType, const char* cDirectory, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_GetFileFromDb(%s,%s,%s)...", text(cImei), text(cFileType), text(cDirectory));
        if (pellin_GetFile(cImei, cFileType, cDirectory, cErrMsg) != 0) return norbeck_Failed(cErrMsg);
        return 0;
    });
}

int norbeck_DeleteFileFromDb(const char* cImei, const char* cFileType, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        norbeck_Trace("norbeck_DeleteFileFromDb(%s,%s)...", text(cImei), text(cFileType));
        if (pellin_DeleteFile(cImei, cFileType, cErrMsg) != 0) return norbeck_Failed(cErrMsg);
        return 0;
    });
}

int norbeck_PutBinFilesFromDirToDb(const char* cDirectory, char* cErrMsg) {
    return norbeck_Guard(cErrMsg, [&] {
        const std::string dir = text(cDirectory);
        norbeck_Trace("norbeck_PutBinFilesFromDirToDb(%s)...", dir.c_str());
        struct stat st;
        // An empty directory name counts as not found, just as a path that stat cannot reach does.
        if (dir.empty() || stat(dir.c_str(), &st) != 0) return norbeck_Fail(cErrMsg, "%s not found", dir.c_str());
        std::vector<std::string> names;
        int iNrOfFilesFound = 0;
        if (norbeck_FindFilesFromDir(dir, varndb::join_path(dir, kBinPattern), names, &iNrOfFilesFound, cErrMsg))
            return norbeck_Failed(cErrMsg);
        for (const std::string& name : names) {
            int iIsCandidateForDb = 0;
            // The result is always 0 and is ignored; only the flag decides.
            norbeck_IsFoundFileCandidateForDb(name, &iIsCandidateForDb, cErrMsg);
            if (!iIsCandidateForDb) continue;
            const std::string imei = name.substr(0, kImeiLength);
            // Goes through the public operation, so each file gets its own entry trace and guard
            // inside this one.
            if (norbeck_PutFileToDb(imei.c_str(), "bin", dir.c_str(), name.c_str(), cErrMsg) != 0)
                return norbeck_Failed(cErrMsg);
            const std::string path = varndb::join_path(dir, name);
            // A file is deleted only after it is stored. If a store fails, that file stays on disk
            // and the run ends, while the files before it are already stored and deleted.
            if (pellin_DeleteBinFileFromDisk(path.c_str(), cErrMsg) != 0) return norbeck_Failed(cErrMsg);
        }
        return 0;
    });
}
