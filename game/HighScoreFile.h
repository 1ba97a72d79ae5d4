#pragma once

#include <string>
#include <vector>

#include "game/HighScoreEntry.h"

class FileReplacer;
struct FileFailure;

// The high-score file: one "initials score" line an entry, at most five, best first. Several copies of the
// game may share it, so a new entry always goes into what the file holds at that moment.

constexpr std::size_t maxHighScores = 5;

/// Reads up to five entries of the file; a missing file is an empty table. Reading stops at the first entry
/// whose score is not an unsigned number of 32 bits, with a line on the standard error stream.
std::vector<HighScoreEntry> readHighScoreFile(const std::string& fileName);
/// Puts entry in front of the first lower score (after any equal one), keeping at most five entries.
void insertHighScore(std::vector<HighScoreEntry>& table, const HighScoreEntry& entry);
/// The file's text for a table.
std::string formatHighScores(const std::vector<HighScoreEntry>& table);
/// Reads the file again, inserts entry into what it holds now and replaces the file, all while holding the
/// folder's lock against other copies doing the same. table becomes the new table, written or not; on false
/// failure says why the file was not written.
bool addToHighScoreFile(const std::string& fileName, const HighScoreEntry& entry, const FileReplacer& replacer,
                        std::vector<HighScoreEntry>& table, FileFailure& failure);
