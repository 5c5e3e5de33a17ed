#include "station/station_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "station/configuration_draft.h"
#include "station/input_error.h"

namespace veldran {
namespace {

Station stationOf(const std::string& defaults, const std::string& configuration) {
    return parseStation("[defaults]\n" + defaults + "\n[[configuration]]\n" + configuration + "\n",
                        "inherit.toml");
}

TEST(StationFile, AConfigurationInheritsTheDefaultsItDoesNotGiveItself) {
    const Station s = stationOf(
        "power = 100\nmode = 3\ngain = 2\nlosses = { line = 1, wall = 10 }\ndistance = 5\n"
        "band = \"20m\"\nground = false\nhours_per_day = 6",
        "name = \"own gain and frequency\"\ngain_dbd = 0\nfrequency = [14.1, 14.2]");
    const ConfigurationInput& c = s.configurations.at(0);
    EXPECT_EQ(c.powerW, 100);
    EXPECT_EQ(c.modeNumber, 3.0f);
    // Giving one key of a pair drops the other from the defaults.
    EXPECT_FALSE(c.gainDbi.has_value());
    EXPECT_EQ(c.gainDbd, 0.0f);
    ASSERT_EQ(c.frequencies.size(), 2u);
    EXPECT_TRUE(c.frequencies[0].band.empty());
    EXPECT_EQ(c.lineLossDb, 1);
    EXPECT_EQ(c.wallLossDb, 10);
    EXPECT_FALSE(c.ground);
    EXPECT_EQ(c.hoursPerDay, 6);
    EXPECT_EQ(s.limits, (std::vector<LimitSet>{LimitSet::it2024, LimitSet::fcc}));
}

TEST(StationFile, PairsReplaceEachOtherAcrossTheDefaults) {
    struct Row {
        const char* defaults;
        const char* configuration;
        bool mode;
        bool duty;
        bool totalLoss;
    };
    const Row rows[] = {
        {"mode = 1", "duty = 0.5", false, true, false},
        {"duty = 0.5", "mode = 1", true, false, false},
        {"losses = { line = 1 }", "loss = 3", false, false, true},
        {"loss = 3", "losses = { line = 1 }", false, false, false},
    };
    for (const Row& row : rows) {
        const Station s = stationOf(
            std::string(row.defaults),
            std::string(row.configuration) + "\npower = 5\ngain = 2\ndistance = 1\nfrequency = 14");
        const ConfigurationInput& c = s.configurations.at(0);
        EXPECT_EQ(c.modeNumber.has_value(), row.mode) << row.configuration;
        EXPECT_EQ(c.dutyFactor.has_value(), row.duty) << row.configuration;
        EXPECT_EQ(c.totalLossDb.has_value(), row.totalLoss) << row.configuration;
    }
}

TEST(StationFile, DistancesWithUnitsAndTheirGivenText) {
    const Station s = stationOf("",
                                "power = 5\ngain = 2\nfrequency = 14\n"
                                "distance = [3, 2.5, \"4m\", \"10ft\"]");
    const std::vector<GivenDistance>& d = s.configurations.at(0).distances;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].metres, 3.0f);
    EXPECT_EQ(d[1].given, "2.5");
    EXPECT_EQ(d[2].metres, 4.0f);
    EXPECT_EQ(d[3].given, "10ft");
    EXPECT_EQ(d[3].metres, static_cast<float>(10 * 0.3048));
}

TEST(StationFile, NameIsNotADefault) {
    EXPECT_THROW(stationOf("name = \"all\"", "power = 5\ngain = 2\ndistance = 1\nfrequency = 14"),
                 InputError);
}

// Characters the parser would test for blanks with its faulty test (where it skips blanks
// after a line-ending backslash, and where it looks for a value's end), in texts that come
// back whole.
TEST(StationFile, TextsBeyondAsciiComeBackWhole) {
    const Station s = parseStation(
        "callsign = \"IZ0\u00e0\"\n"
        "name = \"\"\"\\\n  \u0137 \u3001 \ufb26\"\"\"\n"
        "[[configuration]]\nname = 'Citt\u00e0 \u0499'\ngroup = \"\u00b0\"\npower = 5\n"
        "gain = 2\ndistance = 1\nfrequency = 14\n",
        "texts.toml");
    EXPECT_EQ(s.callsign, "IZ0\u00e0");
    EXPECT_EQ(s.name, "\u0137 \u3001 \ufb26");
    EXPECT_EQ(s.configurations.at(0).name, "Citt\u00e0 \u0499");
    EXPECT_EQ(s.configurations.at(0).group, "\u00b0");
}

// A faulty file names the characters as written, not as the parser was given them.
TEST(StationFile, MessagesQuoteTheCharactersAsWritten) {
    try {
        parseStation("[[configuration]]\npower = \"\u00e8\"\n", "bad.toml");
        FAIL() << "accepted";
    } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find("\"\u00e8\""), std::string::npos) << e.what();
    }
}

// The place and message of the fault parseStation finds in text, or "" when it finds none.
std::string faultOf(const std::string& text) {
    try {
        parseStation(text, "f.toml");
        return "";
    } catch (const InputError& e) {
        return placeText(e.place()) + e.what();
    }
}

TEST(StationFile, AByteOrderMarkAtTheStartIsNoPartOfTheText) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string good =
        "[[configuration]]\npower = 5\ngain = 2\ndistance = 1\nfrequency = 14\n";
    EXPECT_EQ(faultOf(bom + good), "");
    // Places are counted from after it, as an editor shows them.
    const std::string typo = faultOf(bom + "callsing = \"IZ0\"\n");
    EXPECT_EQ(typo.rfind("f.toml:1:12:", 0), 0u) << typo;
    EXPECT_NE(typo.find("\"callsing\""), std::string::npos) << typo;
    // Only the first three bytes are skipped: one more, or one elsewhere, is refused.
    EXPECT_EQ(faultOf(bom + bom + good).rfind("f.toml:1:1:", 0), 0u);
    EXPECT_EQ(faultOf(good + bom).rfind("f.toml:6:1:", 0), 0u);
}

TEST(StationFile, AtMostTheLimitOfCasesInAll) {
    std::string distances = "1";
    for (int d = 2; d <= 1000; ++d)
        distances += ", " + std::to_string(d);
    auto station = [&](int frequencies) {
        std::string list = "1";
        for (int f = 2; f <= frequencies; ++f)
            list += ", " + std::to_string(f);
        return "[[configuration]]\npower = 5\ngain = 2\ndistance = [" + distances +
               "]\nfrequency = [" + list +
               "]\n[[configuration]]\nname = \"last\"\npower = 5\n"
               "gain = 2\ndistance = 1\nfrequency = 1\n";
    };
    ASSERT_EQ(kMostCases, 100000u);
    // 1000 x 99 + 1, then 1000 x 100 + 1.
    EXPECT_EQ(faultOf(station(99)), "");
    const std::string fault = faultOf(station(100));
    EXPECT_EQ(fault.rfind("f.toml:6:1:", 0), 0u) << fault;
    EXPECT_NE(fault.find("\"last\""), std::string::npos) << fault;
    EXPECT_NE(fault.find("100000"), std::string::npos) << fault;
    // The configurations after it are still read for their faults, which come first; what
    // only the station's checks find in them comes after the refusal of the cases.
    const std::string after = "[[configuration]]\npower = 5\ngain = 2\nfrequency = 1\n";
    const std::string unknownKey = faultOf(station(100) + after + "distance = 1\nwatts = 5\n");
    EXPECT_EQ(unknownKey.rfind("f.toml:17:9:", 0), 0u) << unknownKey;
    EXPECT_NE(unknownKey.find("\"watts\""), std::string::npos) << unknownKey;
    const std::string grouped =
        faultOf(station(100) + after + "distance = [1, 2]\ngroup = \"g\"\n");
    EXPECT_EQ(grouped, fault);
    // One configuration with more than that: at the longer of its lists.
    std::string frequencies = "1";
    for (int f = 2; f <= 101; ++f)
        frequencies += ", " + std::to_string(f);
    const std::string one = faultOf("[[configuration]]\npower = 5\ngain = 2\nfrequency = [" +
                                    frequencies + "]\ndistance = [" + distances + "]\n");
    EXPECT_EQ(one.rfind("f.toml:5:12:", 0), 0u) << one.substr(0, 200);
    // A single list longer than that is refused at its key, before its values are taken.
    std::string list = "[[configuration]]\npower = 5\ngain = 2\nfrequency = 14\ndistance = [1";
    for (std::size_t d = 1; d <= kMostCases; ++d)
        list += ",1";
    const std::string tooLong = faultOf(list + "]\n");
    EXPECT_EQ(tooLong.rfind("f.toml:5:12:", 0), 0u) << tooLong.substr(0, 200);
    EXPECT_NE(tooLong.find("\"distance\""), std::string::npos) << tooLong.substr(0, 200);
    EXPECT_NE(tooLong.find("100000"), std::string::npos) << tooLong.substr(0, 200);
}

// A folder of the test's own, removed with what it holds.
struct Scratch {
    Scratch() {
        std::string pattern = std::filesystem::path(::testing::TempDir()) / "stationXXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path); }
    std::string path;
};

std::string readFault(const std::string& path) {
    try {
        readStationFile(path);
        return "";
    } catch (const InputError& e) {
        return placeText(e.place()) + e.what();
    }
}

TEST(StationFile, AFileBeyondTheLimitIsRefusedUnread) {
    const Scratch scratch;
    // Files of NULs that take no room on the disk: at the limit the file is read (and
    // refused for what it holds), one byte beyond it only for its size.
    for (const std::size_t size : {kMostStationFileBytes, kMostStationFileBytes + 1}) {
        const std::string path = scratch.path + "/zeros" + std::to_string(size) + ".toml";
        std::ofstream(path).close();
        std::filesystem::resize_file(path, size);
        const std::string fault = readFault(path);
        const bool tooLarge = fault.find("16 MiB") != std::string::npos;
        EXPECT_EQ(tooLarge, size > kMostStationFileBytes) << size << ": " << fault;
        EXPECT_EQ(fault.rfind(path + ":", 0), 0u) << fault;
    }
    // An endless input: a named pipe that a writer keeps filling until its reader is gone.
    const std::string fifo = scratch.path + "/endless";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);  // the write fails with EPIPE instead
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        const std::string zeros(65536, '\0');
        while (fd >= 0 && ::write(fd, zeros.data(), zeros.size()) > 0) {
        }
        if (fd >= 0) ::close(fd);
    });
    const std::string fault = readFault(fifo);
    writer.join();
    EXPECT_NE(fault.find("16 MiB"), std::string::npos) << fault;
}

}  // namespace
}  // namespace veldran
