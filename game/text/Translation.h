#pragma once

#include <initializer_list>
#include <string>
#include <utility>

/// Marks a text for the catalogue where it is stored untranslated (a table, a constant) and translated with tr()
/// where it is shown.
#define N_(text) text

/// The game's texts in the player's language, from the "parvox" message catalogues. English is the source
/// language: without a catalogue for the chosen language every text is shown exactly as written here. The
/// returned text is UTF-8 and lives as long as the program.
const char* tr(const char* english);

/// A text with named places filled in: every "{name}" is replaced by its value, so that a translation can put
/// the values where its language needs them ("Press {keys} to return to Start").
std::string fillIn(const char* text, std::initializer_list<std::pair<const char*, std::string>> values);
