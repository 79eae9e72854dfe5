// How a folder and a file name make a local path, and which names a local
// file of the file operations may have: one rule for both back-ends and the
// personalisation driver.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace varndb {

// The longest file name, in characters: what the direct-SQL back-end's
// database keeps of a name.
inline constexpr std::size_t kMaxFileName = 129;

// The names of a fetch's own temporary files begin with this; a folder's
// fetches remove such files left by killed ones, so no file of the file
// operations may have such a name.
inline constexpr std::string_view kFetchTempPrefix = ".varndb-fetch.";

// The directory, a '/' and the name; no '/' is put between them when the
// directory is empty or already ends with '/' or '\'.
std::string join_path(std::string_view directory, std::string_view name);

// The text for errText of a name that cannot name a file in the folder it
// is joined to (empty; ".", ".." or holding '/' or '\'; longer than
// kMaxFileName characters; beginning with kFetchTempPrefix), or nullptr for
// a name that can.
const char* file_name_fault(std::string_view name);

} // namespace varndb
