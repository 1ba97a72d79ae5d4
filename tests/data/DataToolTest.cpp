// The data tool: same bytes on every run, and a failing run is reported as one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "DataFiles.h"

using namespace datafiles;

namespace {

const std::string toolPath = std::string(PARVOX_RUN_DIR) + "/../tools/parvox_datatool";
const std::string fontPath = runPath("Cornerstone Regular.ttf");

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int runTool(const std::string& folder, const std::string& font)
{
    const std::string command = "'" + toolPath + "' '" + folder + "' '" + font + "' > /dev/null 2>&1";
    return std::system(command.c_str());
}

/// A scratch folder, removed with its contents afterwards.
class DataTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/parvox-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        struct stat info = {};
        ASSERT_EQ(stat(toolPath.c_str(), &info), 0) << "the data tool is not at " << toolPath;
    }

    void TearDown() override { std::system(("rm -rf '" + scratch + "'").c_str()); }

    std::string scratch;
};

} // namespace

TEST_F(DataTool, TwoRunsWriteTheSameFilesByteForByte)
{
    const std::string first = scratch + "/first";
    const std::string second = scratch + "/second";
    ASSERT_EQ(runTool(first, fontPath), 0);
    ASSERT_EQ(runTool(second, fontPath), 0);

    for (const char* folder : {"images", "resources"}) {
        SCOPED_TRACE(folder);
        const std::vector<std::string> names = filesIn(first + "/" + folder);
        EXPECT_EQ(names, filesIn(second + "/" + folder));
        for (const std::string& name : names) {
            const std::string a = contents(first + "/" + folder + "/" + name);
            EXPECT_FALSE(a.empty()) << name;
            EXPECT_TRUE(a == contents(second + "/" + folder + "/" + name)) << name << " differs between runs";
            // The build's own copy is the current tool's output, so a changed tool remade the data.
            EXPECT_TRUE(a == contents(runPath(std::string(folder) + "/" + name)))
                << name << " in the run folder is stale";
        }
    }
    EXPECT_EQ(filesIn(first + "/images").size(), 9u);
    EXPECT_EQ(filesIn(first + "/resources").size(), 15u);
}

TEST_F(DataTool, ReportsFailureWhenItCannotWriteOrLetterTheBanner)
{
    // An output folder that cannot be made: a plain file stands in the way.
    const std::string blocker = scratch + "/file";
    std::ofstream(blocker) << "not a folder";
    EXPECT_NE(runTool(blocker + "/out", fontPath), 0);

    // A missing font: the banner cannot be lettered.
    EXPECT_NE(runTool(scratch + "/nofont", scratch + "/missing.ttf"), 0);
}
