// File transfer: chunking both ways, path rules, argument refusals, failed
// and interrupted uploads, download and delete failures.
#include "files_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the upload-then-download round trip once per byte count, with the counts chosen around the
// 32000-byte chunk size.
class FileSizes : public DalmireFiles, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(FileSizes, UploadInChunksAndDownloadAgain) {
    const std::size_t size = GetParam();
    const std::string data = content(size);
    writeLocal(dir + "/up.bin", data);
    // err starts non-empty, so the check after the call shows that a successful putFile clears it.
    char err[256] = "junk";
    ASSERT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "up.bin", err), 0) << err;
    EXPECT_STREQ(err, "");

    // size / 32000 full chunks and the rest, also when the rest is empty.
    std::vector<std::string> want(size / 32000, "32000");
    // The rest is always appended, even when it is zero: 64000 bytes give "32000", "32000", "0",
    // and an empty file gives the single entry "0".
    want.push_back(std::to_string(size % 32000));
    EXPECT_EQ(chunks("writeappend"), want);
    EXPECT_EQ(stored(imei, type), size ? data : "");  // committed: another session sees it
    EXPECT_EQ(admin.value("SELECT filename FROM mero.imei_file"), "up.bin");

    std::filesystem::create_directory(dir + "/down");
    ASSERT_EQ(varndb_getFile(imei.c_str(), type.c_str(), (dir + "/down").c_str(), err), 0) << err;
    EXPECT_EQ(readLocal(dir + "/down/up.bin"), data);
    // Reading stops after the first chunk shorter than 32000 bytes.
    EXPECT_EQ(calls("read"), static_cast<long>(size / 32000 + 1));
    // closefile ran twice: once to end the upload and once to end the download.
    EXPECT_EQ(calls("closefile"), 2);
}

// The sizes are empty, one byte, one short of a chunk, exactly one and exactly two chunks, and one
// byte over two chunks.
INSTANTIATE_TEST_SUITE_P(Sizes, FileSizes, ::testing::Values(0, 1, 31999, 32000, 64000, 64001),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param); });

// A row already stored under another name is replaced in both its bytes and its file name, not
// added beside it.
TEST_F(DalmireFiles, UploadReplacesTheStoredFile) {
    store(imei, type, "old.bin", content(100, 1));
    writeLocal(dir + "/new.bin", content(50));
    ASSERT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "new.bin", nullptr), 0);
    EXPECT_EQ(stored(imei, type), content(50));
    EXPECT_EQ(admin.value("SELECT filename FROM mero.imei_file"), "new.bin");
}

// The directory is joined to the name the same way whether or not it already ends in a separator,
// so both uploads store the same bytes.
TEST_F(DalmireFiles, DirectoryWithAndWithoutTrailingSeparatorReadsTheSameFile) {
    writeLocal(dir + "/same.bin", content(10));
    for (const std::string& d : {dir, dir + "/"}) {
        char err[256] = "";
        EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), d.c_str(), "same.bin", err), 0) << d << ": " << err;
        EXPECT_EQ(stored(imei, type), content(10));
    }
}

TEST_F(DalmireFiles, EmptyDirectoryIsTheFileNameAlone) {
    // With an empty directory the name alone is the path, so the file lies in the working
    // directory; the process id keeps it apart from other test processes, and it is removed at the
    // end.
    std::string name = "dalmire-empty-dir-" + std::to_string(getpid()) + ".bin";
    writeLocal(name, content(5));
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), "", name.c_str(), err), 0) << err;
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), "", err), 0) << err;
    EXPECT_EQ(readLocal(name), content(5));
    std::filesystem::remove(name);
}

TEST_F(DalmireFiles, MissingLocalFile) {
    char err[256] = "";
    // The local open fails before any database call, which is why newfile is never called.
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "none.bin", err), VARNDB_E_LOCAL);
    EXPECT_EQ(std::string(err), "Can't open file <" + dir + "/none.bin>!");
    EXPECT_EQ(calls("newfile"), 0);
}

// Texts longer than their host variables, refused before any statement.
struct LongRow {
    const char* name;
    // Takes the scratch directory (for the calls that need one) and the error buffer, and returns
    // the call's result.
    std::function<int(const std::string& dir, char* err)> call;
    const char* message;
};
void PrintTo(const LongRow& r, std::ostream* os) { *os << r.name; }

class FileTextTooLong : public DalmireFiles, public ::testing::WithParamInterface<LongRow> {};

TEST_P(FileTextTooLong, IsRefused) {
    // Statement counts are taken before the call; zero new statements afterwards show that the
    // length checks run before the session is touched.
    auto before = sql::stats();
    char err[256] = "junk";
    EXPECT_EQ(GetParam().call(dir, err), VARNDB_E_LOCAL);
    EXPECT_STREQ(err, GetParam().message);
    EXPECT_EQ(statementsSince(before), 0);
}

// Each text is one over its limit: an IMEI of 18 for 17, a type of 22 for 21, a name of 130 for
// 129. getFile takes no name and deleteFile neither a name nor a directory, so they have fewer
// rows.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileTextTooLong,
    ::testing::Values(
        LongRow{"PutImei18",
                [](const std::string& d, char* e) { return varndb_putFile(text(18).c_str(), "T", d.c_str(), "f", e); },
                "IMEI number is too long [>17]!"},
        LongRow{"PutType22",
                [](const std::string& d, char* e) { return varndb_putFile("1", text(22).c_str(), d.c_str(), "f", e); },
                "File type is too long [>21]!"},
        LongRow{"PutName130",
                [](const std::string& d, char* e) { return varndb_putFile("1", "T", d.c_str(), text(130).c_str(), e); },
                "File name is too long [>129]!"},
        LongRow{"GetImei18",
                [](const std::string& d, char* e) { return varndb_getFile(text(18).c_str(), "T", d.c_str(), e); },
                "IMEI number is too long [>17]!"},
        LongRow{"GetType22",
                [](const std::string& d, char* e) { return varndb_getFile("1", text(22).c_str(), d.c_str(), e); },
                "File type is too long [>21]!"},
        LongRow{"DeleteImei18",
                [](const std::string&, char* e) { return varndb_deleteFile(text(18).c_str(), "T", e); },
                "IMEI number is too long [>17]!"},
        LongRow{"DeleteType22",
                [](const std::string&, char* e) { return varndb_deleteFile("1", text(22).c_str(), e); },
                "File type is too long [>21]!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the refusals: exactly 17, 21 and 129 characters are accepted, and the file is
// stored under the full-length keys.
TEST_F(DalmireFiles, TextsAtTheirCapacityAreAccepted) {
    std::string name = text(129, 'n');
    writeLocal(dir + "/" + name, content(3));
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(text(17, '1').c_str(), text(21, 'T').c_str(), dir.c_str(), name.c_str(), err), 0) << err;
    EXPECT_EQ(stored(text(17, '1'), text(21, 'T')), content(3));
}

// Uploads that fail part-way: the result and text, the stored file as it
// was before, and no open file left in the session.
struct FailedUploadRow {
    const char* name;
    const char* arrange;  // SQL run before the upload
    int result;
    const char* message;  // the start of errText
    // True when the failure drops the session; the test then skips the checks that need the
    // session.
    bool sessionLost;
};
void PrintTo(const FailedUploadRow& r, std::ostream* os) { *os << r.name; }

// SQL that makes the second call of a routine fail (code 0: drop the session).
#define FAIL_SECOND_CALL(routine, code)                                             \
    "SELECT mero_test.inject('" routine "', " #code ", 1);"                        \
    "UPDATE mero_test.fault SET from_call = from_call + 1 WHERE routine = '" routine "'"

class FailedUpload : public DalmireFiles, public ::testing::WithParamInterface<FailedUploadRow> {};

TEST_P(FailedUpload, LeavesTheStoredFileAsItWas) {
    const FailedUploadRow& row = GetParam();
    store(imei, type, "old.bin", content(100, 1));
    writeLocal(dir + "/big.bin", content(70000));
    // The failure is arranged through the admin connection before putFile runs, so it hits this
    // upload's own calls.
    admin.exec(row.arrange);
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "big.bin", err), row.result);
    // rfind at position 0 is a prefix test: errText must start with the row's message and may
    // carry more after it.
    EXPECT_EQ(std::string(err).rfind(row.message, 0), 0u) << err;
    // None of the 70000 new bytes may show, and the old file name stays.
    EXPECT_EQ(stored(imei, type), content(100, 1));
    EXPECT_EQ(admin.value("SELECT filename FROM mero.imei_file"), "old.bin");
    EXPECT_EQ(chunks("writeappend"), std::vector<std::string>{});  // rolled back with the upload
    // With the session gone there is neither a session state to check nor a session on which to
    // call writeAppend.
    if (row.sessionLost) return;
    EXPECT_EQ(admin.value("SELECT state FROM pg_stat_activity WHERE pid = $1", sql::session_backend_pid()),
              "idle");
    // The ROLLBACK also dropped the session's open file.
    std::int32_t ret = 0, length = 1;
    // A direct one-byte writeAppend on the same session shows whether an upload is still open
    // there.
    sql::Raw<4> data;
    data.len = 1;
    sql::Varchar<255> msg;
    using sql::Dir;
    auto ca = sql::execute("begin :n_returnValue := mero . ImeiFiles . writeAppend ( :r_fileData , :n_length , "
                           ":v_errorMessage ) ; END ;",
                           {sql::bind_int(Dir::out, ret), sql::bind_raw(Dir::in, data), sql::bind_int(Dir::in, length),
                            sql::bind_varchar(Dir::out, msg)});
    EXPECT_EQ(ca.sqlcode, 0) << ca.sqlerrm;
    // Result 2 with this text means writeAppend found no open file, so nothing of the failed
    // upload carries over into later calls.
    EXPECT_EQ(ret, 2);
    EXPECT_EQ(msg.view(), "writeAppend: no file is open for writing");
}

// The 70000-byte upload sends 32000 bytes in its first append and would reach 64000 with its
// second. So max_size 40000 refuses the second append with 4, and FAIL_SECOND_CALL lets the first
// append through and fails the second. Code 0 drops the session, which is reported as -3113.
INSTANTIATE_TEST_SUITE_P(
    Rows, FailedUpload,
    ::testing::Values(
        FailedUploadRow{"NewFileRefused", "UPDATE mero.imei_file_control SET refused_type = 'CAL'", 9,
                        "newFile: file type CAL is not accepted", false},
        FailedUploadRow{"NewFileOracleError", "SELECT mero_test.inject('newfile', -1400, 1)", VARNDB_E_ORACLE,
                        "Oracle error: -1400 (ORA-01400: injected fault in newfile)!", false},
        FailedUploadRow{"SecondAppendRefused", "UPDATE mero.imei_file_control SET max_size = 40000", 4,
                        "writeAppend: file larger than 40000 bytes", false},
        FailedUploadRow{"SecondAppendOracleError", FAIL_SECOND_CALL("writeappend", -1400), VARNDB_E_ORACLE,
                        "Oracle error: -1400 (ORA-01400: injected fault in writeappend)!", false},
        FailedUploadRow{"CloseOracleError", "SELECT mero_test.inject('closefile', -1400, 1)", VARNDB_E_ORACLE,
                        "Oracle error: -1400 (ORA-01400: injected fault in closefile)!", false},
        FailedUploadRow{"ConnectionDroppedDuringTheSecondAppend", FAIL_SECOND_CALL("writeappend", 0),
                        VARNDB_E_ORACLE, "Oracle error: -3113 (", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DalmireFiles, InterruptedUploadOfANewFileLeavesNothing) {
    writeLocal(dir + "/big.bin", content(70000));
    // 70000 bytes go out as 32000, 32000 and 6000, so dropping the session at the third append
    // cuts the upload at its last chunk.
    failCall("writeappend", 0, 3);
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "big.bin", err), VARNDB_E_ORACLE);
    // Neither a stored row nor an entry in mero_test.file_lock outlives the dropped session.
    EXPECT_EQ(admin.value("SELECT count(*) FROM mero.imei_file"), "0");
    EXPECT_EQ(admin.value("SELECT count(*) FROM mero_test.file_lock"), "0");
    // The caller recovers the session and uploads again.
    EXPECT_EQ(varndb_retryConnect(-3113), 1);
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "big.bin", err), 0) << err;
    EXPECT_EQ(stored(imei, type), content(70000));
}

TEST_F(DalmireFiles, NewFileIsRerunAfterAnInvalidatedPackage) {
    writeLocal(dir + "/f.bin", content(10));
    // -4068 is injected for one call of newfile; two calls and a stored file show that putFile ran
    // newfile again and then carried on.
    admin.exec("SELECT mero_test.inject('newfile', -4068, 1)");
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "f.bin", err), 0) << err;
    EXPECT_EQ(calls("newfile"), 2);
    EXPECT_EQ(stored(imei, type), content(10));
}

// The read routine is planned into the statement that calls it: a read is
// an index look-up of the part, not a routine run of its own per chunk.
TEST_F(DalmireFiles, ReadIsAnIndexLookUpInTheCallersStatement) {
    std::string plan;
    // EXPLAIN returns the plan one line per row; the lines are joined so the whole plan can be
    // searched and printed on failure.
    for (const std::string& line : admin.column("EXPLAIN SELECT * FROM mero_imeifiles.read(NULL, 32000)")) plan += line + "\n";
    // No Function Scan means the read routine was planned inline into the calling statement.
    EXPECT_EQ(plan.find("Function Scan"), std::string::npos) << plan;
    EXPECT_NE(plan.find("Index Scan using imei_file_part_pkey"), std::string::npos) << plan;
}

// The read looks its part up once: its columns share one look-up of the
// bytes (each column that uses them would otherwise look them up again).
// Whether a part follows a short one is asked of the index alone.
TEST_F(DalmireFiles, ReadLooksThePartUpOnce) {
    std::string plan;
    for (const std::string& line : admin.column("EXPLAIN SELECT * FROM mero_imeifiles.read(NULL, 32000)")) plan += line + "\n";
    // Counts every occurrence by searching again from one past each hit.
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = plan.find(what); at != std::string::npos; at = plan.find(what, at + 1)) ++n;
        return n;
    };
    // A single plain Index Scan means the part's bytes are fetched once.
    EXPECT_EQ(count("Index Scan using imei_file_part_pkey"), 1u) << plan;
    // Every mention of the primary key index must be one of the two scan kinds; any other use of
    // the index would make the left side larger.
    EXPECT_EQ(count("imei_file_part_pkey"), count("Index Scan using imei_file_part_pkey") +
                                                count("Index Only Scan using imei_file_part_pkey"))
        << plan;
}

TEST_F(DalmireFiles, DownloadOfAFileNotStored) {
    char err[256] = "";
    // 6 is the open routine's own result, passed through with its text; the read routine is never
    // reached.
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), 6);
    EXPECT_STREQ(err, "openFile: no file of type CAL for IMEI 350000000000011");
    EXPECT_EQ(calls("read"), 0);
}

// Stored names that would lead out of the directory or take the name of a
// fetch's temporary file, and a directory that is not there: nothing is
// written.
struct NameRow {
    const char* name;
    // The file name as kept in the database, which the fetch would use as the local name.
    const char* stored;
    const char* subdir;   // the directory given, below the test's own
    const char* message;  // nullptr: "Can't open file <path> for writing!"
};
void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }

constexpr const char* kHoldsAPath = "File name holds a path!";

class DownloadRefusedName : public DalmireFiles, public ::testing::WithParamInterface<NameRow> {};

TEST_P(DownloadRefusedName, WritesNothing) {
    const NameRow& row = GetParam();
    store(imei, type, row.stored, content(10));
    std::filesystem::create_directory(dir + "/in");
    // The row's directory lies below the scratch directory; "in" exists, while "not-there" does
    // not.
    std::string target = dir + "/" + row.subdir;
    char err[256] = "";
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), target.c_str(), err), VARNDB_E_LOCAL);
    EXPECT_EQ(std::string(err),
              row.message ? row.message : "Can't open file <" + target + "/" + row.stored + "> for writing!");
    EXPECT_EQ(calls("read"), 0);
    // openFile ran, and its file is closed again even though nothing was read.
    EXPECT_EQ(calls("closefile"), 1);  // the stored file is closed again
    std::vector<std::string> left;
    // The whole scratch tree is listed, so that a file written anywhere in it would show, for
    // example one placed by "../escape.bin" from "in", or a leftover temporary file.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{dir + "/in"});
}

// Every path form gets the same text: a parent directory, ".." alone, a subdirectory, a backslash
// and an absolute path. A name starting with ".varndb-fetch." is refused with its own text, and
// the missing directory gets the open failure.
INSTANTIATE_TEST_SUITE_P(Rows, DownloadRefusedName,
                         ::testing::Values(NameRow{"ParentDirectory", "../escape.bin", "in", kHoldsAPath},
                                           NameRow{"DotDotAlone", "..", "in", kHoldsAPath},
                                           NameRow{"Subdirectory", "sub/x.bin", "in", kHoldsAPath},
                                           NameRow{"Backslash", "a\\b.bin", "in", kHoldsAPath},
                                           NameRow{"AbsolutePath", "/tmp/x.bin", "in", kHoldsAPath},
                                           NameRow{"FetchTemporary", ".varndb-fetch.1.0", "in",
                                                   "File name is kept for temporary files [.varndb-fetch.*]!"},
                                           NameRow{"MissingDirectory", "ok.bin", "not-there", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Read lengths the database gives that are not a chunk of what came back.
class DownloadBadLength : public DalmireFiles, public ::testing::WithParamInterface<int> {};

TEST_P(DownloadBadLength, IsAnErrorNotAWrite) {
    store(imei, type, "f.bin", content(10));
    // The stored file has 10 bytes. Each row is a length the read reports that does not fit them:
    // -1 is negative, while 11, 32000, 32001 and 1 << 30 are more than came back.
    admin.exec("UPDATE mero.imei_file_control SET read_length_lie = $1", GetParam());
    char err[256] = "";
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), VARNDB_E_ORACLE);
    EXPECT_EQ(std::string(err), "ImeiFiles.read() returns a chunk length of " + std::to_string(GetParam()) +
                                    " for 10 bytes [0..32000]!");
    EXPECT_FALSE(std::filesystem::exists(dir + "/f.bin"));  // nothing put in place
    // The opened file is still closed after the length is refused.
    EXPECT_EQ(calls("closefile"), 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, DownloadBadLength, ::testing::Values(-1, 11, 32000, 32001, 1 << 30),
                         [](const auto& info) {
                             // A minus sign cannot appear in a test name, so -1 becomes Minus1 and
                             // 11 becomes Plus11.
                             return info.param < 0 ? "Minus" + std::to_string(-info.param) : "Plus" + std::to_string(info.param);
                         });

// A fetch that fails part-way leaves the earlier local copy byte for byte,
// and nothing of the failed fetch beside it.
TEST_F(DalmireFiles, DownloadReadErrorKeepsTheEarlierLocalCopy) {
    store(imei, type, "f.bin", content(70000));
    const std::string earlier = "the good copy fetched before";
    { std::ofstream(dir + "/f.bin", std::ios::binary) << earlier; }
    // The first read of 32000 bytes succeeds and the second fails, so the fetch already has bytes
    // in hand when it fails.
    failCall("read", -1400, 2);
    char err[256] = "";
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), VARNDB_E_ORACLE);
    EXPECT_STREQ(err, "Oracle error: -1400 (ORA-01400: injected fault in read)!");
    EXPECT_EQ(readLocal(dir + "/f.bin"), earlier);
    // A single entry in the directory means the failed fetch left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(calls("closefile"), 1);
    // The next fetch that arrives whole takes the copy's place.
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), 0) << err;
    EXPECT_EQ(readLocal(dir + "/f.bin"), content(70000));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// The target is a pipe of the test's own, written in place; its reader
// goes away after the first bytes, more than the pipe holds still to come.
TEST_F(DalmireFiles, DownloadThatCannotBeWrittenIsALocalError) {
    store(imei, type, "pipe", content(70000));
    // The stored name is "pipe", so the fetch's target path is this FIFO.
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open without waiting for a writer to appear.
    const int reader = open((dir + "/pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The thread waits for the first bytes, then closes the only read end, so later writes of the
    // 70000-byte fetch fail.
    std::thread leaver([&] {
        pollfd first{reader, POLLIN, 0};
        poll(&first, 1, -1);  // the fetch has begun writing
        close(reader);
    });
    char err[256] = "";
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), VARNDB_E_LOCAL);
    // Joined before the checks, because the thread captures reader by reference.
    leaver.join();
    EXPECT_EQ(std::string(err), "Can't write file <" + dir + "/pipe>!");
    // The stored file is closed after the local write fails.
    EXPECT_EQ(calls("closefile"), 1);
}

TEST_F(DalmireFiles, UploadOfADirectoryIsRefusedBeforeAnyStatement) {
    std::filesystem::create_directory(dir + "/sub");
    auto before = sql::stats();
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "sub", err), VARNDB_E_LOCAL);
    EXPECT_EQ(std::string(err), "Can't read file <" + dir + "/sub>: not a plain file!");
    // Zero statements: a directory is refused by a local check before the session is used.
    EXPECT_EQ(statementsSince(before), 0);
    EXPECT_EQ(admin.value("SELECT count(*) FROM mero.imei_file"), "0");
    varndb_Disconnect();  // a logoff commits what is still open: nothing is
    EXPECT_EQ(admin.value("SELECT count(*) FROM mero.imei_file"), "0");
}

TEST_F(DalmireFiles, DownloadOpenRerun) {
    store(imei, type, "f.bin", content(10));
    // -6508 is injected for two calls, so openfile runs three times: two failures are run again
    // and the third call succeeds.
    admin.exec("SELECT mero_test.inject('openfile', -6508, 2)");
    char err[256] = "";
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), 0) << err;
    EXPECT_EQ(readLocal(dir + "/f.bin"), content(10));
    EXPECT_EQ(calls("openfile"), 3);
}

TEST_F(DalmireFiles, DeleteIsCommitted) {
    store(imei, type, "f.bin", content(10));
    // err starts non-empty so the check below shows that a successful delete clears it.
    char err[256] = "junk";
    EXPECT_EQ(varndb_deleteFile(imei.c_str(), type.c_str(), err), 0);
    EXPECT_STREQ(err, "");
    EXPECT_EQ(stored(imei, type), "<no row>");  // seen by another session at once
}

TEST_F(DalmireFiles, DeleteOfAFileNotStored) {
    char err[256] = "";
    // 8 is the delete routine's own result for a file that is not stored, passed through with its
    // text.
    EXPECT_EQ(varndb_deleteFile(imei.c_str(), type.c_str(), err), 8);
    EXPECT_STREQ(err, "deleteFile: no file of type CAL for IMEI 350000000000011");
}

TEST_F(DalmireFiles, DeleteOracleErrorKeepsTheFile) {
    store(imei, type, "f.bin", content(10));
    admin.exec("SELECT mero_test.inject('deletefile', -1400, 1)");
    char err[256] = "";
    EXPECT_EQ(varndb_deleteFile(imei.c_str(), type.c_str(), err), VARNDB_E_ORACLE);
    EXPECT_STREQ(err, "Oracle error: -1400 (ORA-01400: injected fault in deletefile)!");
    // Disconnecting commits whatever is still open, so the file still being stored afterwards
    // shows the failed delete left nothing to commit.
    varndb_Disconnect();
    EXPECT_EQ(stored(imei, type), content(10));
}

TEST_F(DalmireFiles, NotConnected) {
    // After the disconnect all three file calls return VARNDB_E_NOT_CONNECTED; only the first
    // one's text is checked.
    varndb_Disconnect();
    writeLocal(dir + "/f.bin", content(10));
    char err[256] = "";
    EXPECT_EQ(varndb_putFile(imei.c_str(), type.c_str(), dir.c_str(), "f.bin", err), VARNDB_E_NOT_CONNECTED);
    EXPECT_STREQ(err, "Not connected to database!");
    EXPECT_EQ(varndb_getFile(imei.c_str(), type.c_str(), dir.c_str(), err), VARNDB_E_NOT_CONNECTED);
    EXPECT_EQ(varndb_deleteFile(imei.c_str(), type.c_str(), err), VARNDB_E_NOT_CONNECTED);
}

} // namespace
