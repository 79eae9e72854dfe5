// File transfer: a local file goes to the server whole, a stored file comes
// back into a directory under the name the server keeps for it.
#include "VarndbCIclient.h"

#include "corvane.h"
#include "errtext.h"
#include "fetched_file.h"
#include "file_name.h"
#include "local_fault.h"
#include "source_file.h"

#include <algorithm>

namespace {

const char* text(const CORBA::String_var& s) { return s.in() ? s.in() : ""; }

// The size is cast to uintmax_t so that %ju prints a 64-bit size the same on every platform.
void putTooLarge(char* errText, const char* fileName, std::uint64_t size) {
    varndb::put_text(errText, "File <%s> has %ju bytes, more than the %u a remote call carries!", fileName,
                     static_cast<std::uintmax_t>(size), CORVANE_MAX_FILE_SIZE);
}

} // namespace

namespace corvane {

ReadOutcome readWhole(const std::function<long(void*, std::size_t)>& read, std::uint64_t size, std::uint32_t limit,
                      VarndbCI::DataSeq& data) {
    // The first length is min(size, limit). For example, with size 10 and limit 100, one read
    // fills all 10 bytes, the probe then reads 0, and the result is whole at length 10.
    data.length(static_cast<CORBA::ULong>(std::min<std::uint64_t>(size, limit)));
    CORBA::ULong have = 0;
    for (;;) {
        if (have == data.length()) {
            // Whether more comes, without growing the sequence for nothing.
            unsigned char next;
            const long r = read(&next, 1);
            if (r < 0) return ReadOutcome::failed;
            if (r == 0) break;
            // A probe byte found when have == limit means the file is more than limit bytes, while
            // exactly limit bytes still pass. For example, a file that grew from 10 to 12 bytes
            // makes the sequence grow to min(10 + 65536, 100) = 100 and is then cut back to 12.
            if (have == limit) return ReadOutcome::too_large;
            data.length(static_cast<CORBA::ULong>(std::min<std::uint64_t>(have + 65536ull, limit)));
            data.get_buffer()[have++] = next;
            continue;
        }
        const long r = read(data.get_buffer() + have, data.length() - have);
        if (r < 0) return ReadOutcome::failed;
        if (r == 0) break;
        have += static_cast<CORBA::ULong>(r);
    }
    data.length(have);
    return ReadOutcome::whole;
}

} // namespace corvane

int VarndbCIclient::putFile(const char* imei, const char* fileType, const char* directory, const char* fileName,
                            char* errText) {
    varndb::clear_text(errText);
    // The name is checked before it is joined to the directory, so a path or a reserved temporary
    // name is refused before any file is opened.
    if (const char* fault = varndb::file_name_fault(fileName)) {
        varndb::put_text(errText, "%s", fault);
        return VARNDB_E_LOCAL;
    }
    const std::string path = varndb::join_path(directory, fileName);
    varndb::SourceFile local(path);
    if (local.state() == varndb::SourceFile::State::not_plain) {
        varndb::put_not_plain_text(errText, path);
        return VARNDB_E_LOCAL;
    }
    // Other open failures report the system's reason kept by SourceFile.
    if (local.state() != varndb::SourceFile::State::ok) {
        varndb::put_local_fault(errText, local.reason(), "Can't open file <%s>!", fileName);
        return VARNDB_E_LOCAL;
    }
    // A file that cannot fit one remote message is refused here, also one
    // that grows past the limit while it is read: the call would fail
    // whatever the reconnect loop did.
    if (local.size() > CORVANE_MAX_FILE_SIZE) {
        putTooLarge(errText, fileName, local.size());
        return VARNDB_E_FILE_TOO_LARGE;
    }
    VarndbCI::DataSeq data;
    switch (corvane::readWhole([&](void* b, std::size_t n) { return local.read(b, n); }, local.size(),
                               CORVANE_MAX_FILE_SIZE, data)) {
    case corvane::ReadOutcome::whole: break;
    case corvane::ReadOutcome::failed:
        varndb::put_local_fault(errText, local.reason(), "Can't open file <%s>!", fileName);
        return VARNDB_E_LOCAL;
    case corvane::ReadOutcome::too_large:
        // sizeNow may not show the growth, so max makes the size reported always exceed the limit.
        putTooLarge(errText, fileName, std::max<std::uint64_t>(local.sizeNow(), CORVANE_MAX_FILE_SIZE + 1ull));
        return VARNDB_E_FILE_TOO_LARGE;
    }
    CORBA::String_var message;
    try {
        // The server's message is copied even when its result is not 0.
        int r = corvane::low32(server->putFile(clientId.c_str(), imei, fileType, fileName, data, message.out()));
        varndb::put_text(errText, "%s", text(message));
        return r;
    } catch (...) {
        varndb::put_text(errText, "putFile() returns (-99) (Can't execute command on server!");
        return VARNDB_E_REMOTE;
    }
}

int VarndbCIclient::getFile(const char* imei, const char* fileType, const char* directory, char* errText) {
    varndb::clear_text(errText);
    CORBA::String_var name, message;
    VarndbCI::DataSeq_var data;
    int r;
    try {
        r = corvane::low32(server->getFile(clientId.c_str(), imei, fileType, name.out(), data.out(), message.out()));
    } catch (...) {
        varndb::put_text(errText, "getFile() returns (-99) (Can't execute command on server!");
        return VARNDB_E_REMOTE;
    }
    // The message is stored before r is checked, so a refused fetch still shows the server's
    // reason.
    varndb::put_text(errText, "%s", text(message));
    if (r != 0) return r;
    // The name comes from the server: it never leads out of the directory.
    if (const char* fault = varndb::file_name_fault(text(name))) {
        varndb::put_text(errText, "%s", fault);
        return VARNDB_E_LOCAL;
    }
    varndb::FetchedFile local(directory, text(name));
    // The steps short-circuit: the first one that fails supplies the reason and the error text
    // reported.
    if (!(local.ok() && local.write(data->get_buffer(), data->length()) && local.finish())) {
        varndb::put_local_fault(errText, local.reason(), "%s", local.error(-1).c_str());
        return VARNDB_E_LOCAL;
    }
    return r;
}

int VarndbCIclient::deleteFile(const char* imei, const char* fileType, char* errText) {
    varndb::clear_text(errText);
    CORBA::String_var message;
    try {
        // One remote call, whose message is copied whatever its result.
        int r = corvane::low32(server->deleteFile(clientId.c_str(), imei, fileType, message.out()));
        varndb::put_text(errText, "%s", text(message));
        return r;
    } catch (...) {
        varndb::put_text(errText, "deleteFile() returns (-99) (Can't execute command on server!");
        return VARNDB_E_REMOTE;
    }
}
