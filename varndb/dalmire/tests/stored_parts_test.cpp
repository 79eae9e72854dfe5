// A fetch of a file whose stored parts are not whole chunks (as another
// client may have appended them): byte for byte whatever their lengths, a
// short part in the middle included, and reading stops only at the end.
#include "files_fixture.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace {

struct PartsRow {
    const char* name;
    std::vector<std::size_t> parts;  // the lengths of the stored parts, in order
};
void PrintTo(const PartsRow& r, std::ostream* os) { *os << r.name; }

class StoredParts : public DalmireFiles, public ::testing::WithParamInterface<PartsRow> {
protected:
    // Stores data as a committed file of the given parts, end to end.
    void storeInParts(const std::string& data, const std::vector<std::size_t>& parts) {
        const std::string version = admin.value("SELECT nextval('mero.imei_file_version_seq')");
        std::size_t off = 0;
        for (std::size_t len : parts) {
            admin.value("INSERT INTO mero.imei_file_part VALUES ($1::bigint, $2::bigint, $3) RETURNING off", version,
                        std::to_string(off), pgtest::Bytes{data.substr(off, len)});
            off += len;
        }
        ASSERT_EQ(off, data.size());
        admin.value("INSERT INTO mero.imei_file_head VALUES ($1, $2, 'parts.bin', $3::bigint) RETURNING version",
                    imei, type, version);
    }
};

TEST_P(StoredParts, FetchGivesEveryByteInChunks) {
    const std::vector<std::size_t>& parts = GetParam().parts;
    std::size_t size = 0;
    for (std::size_t len : parts) size += len;
    const std::string data = content(size, 3);
    storeInParts(data, parts);

    std::filesystem::create_directory(dir + "/down");
    char err[256] = "junk";
    ASSERT_EQ(varndb_getFile(imei.c_str(), type.c_str(), (dir + "/down").c_str(), err), 0) << err;
    EXPECT_TRUE(readLocal(dir + "/down/parts.bin") == data) << readLocal(dir + "/down/parts.bin").size() << " of "
                                                            << size << " bytes";
    // Every read but the last gives a whole chunk.
    EXPECT_EQ(calls("read"), static_cast<long>(size / 32000 + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoredParts,
    ::testing::Values(PartsRow{"ShortPartFirst", {100, 32000, 50}},
                      PartsRow{"ShortPartsInTheMiddle", {32000, 31999, 1, 32000, 7}},
                      PartsRow{"ChunksAndAShortLastPart", {32000, 32000, 800}},
                      PartsRow{"OneShortPart", {5}},
                      PartsRow{"PartsLongerThanAChunk", {40000, 40000}},
                      PartsRow{"WholeChunksOnly", {32000, 32000}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
