// The stand-in PC of the screen tests in a fresh current folder, with listing files written
// into it at chosen times, and the fatal handler ending the run with the message.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/key_codes.h"
#include "screen/screen_machine.h"
#include "support/temp_dir.h"

namespace listing_test {

struct FatalEnd {
    std::string message;
};

inline const screen_test::Key kUp = screen_test::Extended(screen::scan::kUp),
                              kDown = screen_test::Extended(screen::scan::kDown),
                              kLeft = screen_test::Extended(screen::scan::kLeft),
                              kRight = screen_test::Extended(screen::scan::kRight),
                              kHome = screen_test::Extended(screen::scan::kHome),
                              kEnd = screen_test::Extended(screen::scan::kEnd),
                              kPgUp = screen_test::Extended(screen::scan::kPgUp),
                              kPgDn = screen_test::Extended(screen::scan::kPgDn);

// Seconds since the epoch of a local date and time.
inline time_t LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// A listing of n lines whose texts name their line: "0000 L0000", "0001 L0001", ...
inline std::string NumberedListing(int n) {
    std::string s;
    char line[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%04d L%04d\r\n", i % 10000, i % 10000);
        s += line;
    }
    return s;
}

class ListingTest : public screen_test::ScreenTest {
protected:
    ListingTest() {
        st.fatal_exit = [](const std::string& m) { throw FatalEnd{m}; };
        st.fast_start = true;
        st.fade_pending = 0;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    ~ListingTest() override { std::filesystem::current_path(old_); }

    static void WriteFile(const std::string& name, const std::string& bytes, time_t mtime = 0) {
        std::ofstream(name, std::ios::binary) << bytes;
        if (mtime == 0) return;
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, name.c_str(), times, 0);
    }

    // Types the keys one at a time, each when the program finds the keyboard empty, and notes
    // in key_marks how many texts had been drawn when each key arrived.
    void TypeTracked(std::vector<screen_test::Key> typed) {
        pending_ = std::move(typed);
        ports.on_look = [this] {
            if (!ports.queue.empty() || next_ >= pending_.size()) return;
            key_marks.push_back(ports.texts.size());
            ports.queue.push_back(pending_[next_++]);
        };
    }
    // The range of texts drawn while key i was handled.
    std::pair<size_t, size_t> TextsOfKey(size_t i) const {
        return {key_marks.at(i), i + 1 < key_marks.size() ? key_marks[i + 1] : ports.texts.size()};
    }

    std::vector<size_t> key_marks;

    plc_test::TempDir dir_;
    std::filesystem::path old_;

private:
    std::vector<screen_test::Key> pending_;
    size_t next_ = 0;
};

}  // namespace listing_test
