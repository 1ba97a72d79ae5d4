#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "game/text/MessageCatalogue.h"

/// Marks a text for the catalogue where it is stored untranslated (a table, a constant) and translated with tr()
/// where it is shown.
#define N_(text) text

/// The game's texts in the player's language, from the "parvox" message catalogues. English is the source
/// language: without a catalogue for the chosen language every text is shown exactly as written here. The
/// returned text is UTF-8 and lives as long as the program.
const char* tr(const char* english);

/// Where the game reads its catalogue itself (builds without gettext, such as the browser's), the checked
/// catalogue tr() takes its texts from; null for English. Set once at start-up, before any thread runs, as
/// gettext's own binding is.
void useCatalogue(std::unique_ptr<const MessageCatalogue> catalogue);
const MessageCatalogue* catalogueInUse();

/// A text with named places filled in: every "{name}" is replaced by its value, so that a translation can put
/// the values where its language needs them ("Press {keys} to return to Start").
std::string fillIn(const char* text, std::initializer_list<std::pair<const char*, std::string>> values);
