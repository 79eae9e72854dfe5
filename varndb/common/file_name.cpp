/*
 * Builds local paths and checks file names. join_path only places a separator and checks nothing,
 * while file_name_fault keeps a name to one entry of its folder.
 */
#include "file_name.h"

namespace varndb {

std::string join_path(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // For example, "dir" with "f.bin" gives "dir/f.bin", and "" with "f.bin" gives just "f.bin".
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    return path.append(name);
}

const char* file_name_fault(std::string_view name) {
    if (name.empty()) return "File name is empty!";
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
        return "File name holds a path!";
    // size() counts bytes, so a 129-byte name passes and a 130-byte name fails.
    if (name.size() > kMaxFileName) return "File name is too long [>129]!";
    // substr clips to the name's length, so a shorter name simply fails the comparison.
    if (name.substr(0, kFetchTempPrefix.size()) == kFetchTempPrefix)
        return "File name is kept for temporary files [.varndb-fetch.*]!";
    return nullptr;
}

} // namespace varndb
