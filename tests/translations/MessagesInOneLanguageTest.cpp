// What the game says on stderr about a file it could not read or write is one line in the language it speaks:
// the reason, the name of the number that is wrong and what the system said are all translated, only the file's
// name and the quoted text from the file stay as they are.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/files/SystemError.h"
#include "game/text/LanguageChoice.h"
#include "gameplay/SavedGame.h"

namespace fs = std::filesystem;

namespace {

const std::string header = "1 4 30 512 300 0.4 12.5 -3 ";

/// Saved games damaged in each way the reader names.
const std::vector<std::string> damagedSaves = {
    "",
    "garbage",
    "1 4",
    "1 4 30 512 300 0.4 12.5 -3 1 0 0",
    header + "0 0 0 7",
    header + "x 0 0",
    header + "1234567890123 0 0",
    "9 4 30 512 300 0.4 12.5 -3 0 0 0",
    "1 4 30 512 300 inf 12.5 -3 0 0 0",
    "1 4 30 512 300 zero 12.5 -3 0 0 0",
};

/// Words only an English message holds: none of them may be left in a translated one.
const char* const englishWords[] = {" is ", "the ", "it ", "cannot", "holds", "after", "before", "number", "file "};

void expectNoEnglish(const std::string& said, const std::string& englishSaid)
{
    EXPECT_NE(said, englishSaid);
    for (const char* word : englishWords) {
        EXPECT_EQ(said.find(word), std::string::npos) << "\"" << word << "\" in: " << said;
    }
}

class MessagesInOneLanguageTest : public ::testing::TestWithParam<std::string>
{
protected:
    const fs::path folder = fs::temp_directory_path() / ("parvox-said-" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override
    {
        LanguageChoice::apply("en", locale());
        fs::remove_all(folder);
    }
    static std::string locale() { return std::string(PARVOX_RUN_DIR) + "/locale"; }

    /// What a case says in English, then in the language under test.
    template <typename Saying>
    std::pair<std::string, std::string> inEnglishAndInLanguage(Saying say)
    {
        LanguageChoice::apply("en", locale());
        const std::string english = say();
        EXPECT_EQ(LanguageChoice::apply(GetParam(), locale()), GetParam());
        return {english, say()};
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, MessagesInOneLanguageTest, ::testing::Values("fr", "de", "es"));

TEST_P(MessagesInOneLanguageTest, EveryReasonADamagedSaveIsRefusedFor)
{
    for (const std::string& text : damagedSaves) {
        SCOPED_TRACE(text);
        const auto [english, said] = inEnglishAndInLanguage([&] {
            SavedGame saved;
            std::string why;
            EXPECT_FALSE(saved.parse(text, why));
            return why;
        });
        ASSERT_FALSE(english.empty());
        expectNoEnglish(said, english);
    }
}

TEST_P(MessagesInOneLanguageTest, FilesThatCannotBeReadOrWritten)
{
    const std::string inFolder = (folder / "SavedGame.txt").string();
    fs::create_directories(inFolder); // a folder where the file should be
    const std::string nowhere = (folder / "missing" / "HighScores.txt").string();
    const std::function<std::string()> cases[] = {
        [&] {
            std::string text;
            FileFailure failure;
            EXPECT_EQ(readGameFile(inFolder, 1024, text, failure), GameFileRead::refused);
            return failure.reason + " | " + failure.details;
        },
        [&] {
            FileFailure failure;
            EXPECT_FALSE(FileReplacer().replace(nowhere, "text", failure));
            return failure.reason + " | " + failure.details;
        },
    };
    for (const auto& say : cases) {
        const auto [english, said] = inEnglishAndInLanguage(say);
        SCOPED_TRACE(english);
        // The file's own name stays; everything around it is translated.
        EXPECT_NE(said.find(folder.string()), std::string::npos) << said;
        std::string withoutNames = said;
        for (const std::string& name : {inFolder, nowhere, folder.string()}) {
            for (std::size_t at = withoutNames.find(name); at != std::string::npos; at = withoutNames.find(name)) {
                withoutNames.erase(at, name.size());
            }
        }
        expectNoEnglish(withoutNames, english);
    }
}

TEST_P(MessagesInOneLanguageTest, WhatTheSystemSaid)
{
    for (const int error : {ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EFBIG, EISDIR, ENOTDIR, ELOOP, ENAMETOOLONG,
                            EIO, EMFILE, EBUSY, EXDEV}) {
        SCOPED_TRACE(error);
        const auto [english, said] = inEnglishAndInLanguage([&] { return systemError(error); });
        expectNoEnglish(said, english);
        // Distinct errors read differently, unknown ones by their number.
        if (error == EXDEV) {
            EXPECT_NE(said.find(std::to_string(EXDEV)), std::string::npos) << said;
        }
    }
}

} // namespace
