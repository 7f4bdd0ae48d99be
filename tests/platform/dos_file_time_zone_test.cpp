// A file's time as DOS reports it is the wall-clock time of the user's zone, not the universal
// time the file system keeps: the same stamp read under zones on either side of it.
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <fstream>
#include <string>

#include "platform/dos_system.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
    const uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
    const uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

TEST(DosFileTimeZone, FoundFilesCarryTheirLocalTime) {
    plc_test::TempDir dir;
    const std::string path = dir / "PROG.LST";
    std::ofstream(path) << "0000 END\r\n";
    const time_t stamp = 1710467130;  // 15 March 2024, 01:45:30 universal time
    const utimbuf times = {stamp, stamp};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);

    struct Case {
        const char* tz;
        uint32_t packed;
    };
    // POSIX zone strings give the offset west of Greenwich: "EAST-3" is three hours ahead.
    const Case cases[] = {
        {"UTC0", Packed(2024, 3, 15, 1, 45, 30)},
        {"EAST-3", Packed(2024, 3, 15, 4, 45, 30)},
        {"WEST5", Packed(2024, 3, 14, 20, 45, 30)},
    };
    for (const Case& c : cases) {
        plc_test::ScopedEnv tz("TZ", c.tz);
        tzset();
        pc::DosSystem dos;
        pc::SearchRec rec;
        ASSERT_EQ(dos.find_first(dir / "*.LST", 0, rec), 0) << c.tz;
        EXPECT_EQ(rec.time, c.packed) << c.tz;
    }
    tzset();  // back to the zone the other tests run in
}

}  // namespace
