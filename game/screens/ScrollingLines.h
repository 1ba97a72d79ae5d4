#pragma once

#include <string>
#include <vector>

class ParvoxEngine;

/// Replaces the engine's display objects with the lines of a text scrolling up from below the bottom edge
/// (the first line highlighted) and the banner over them; the last line stops at lastLineStopY.
void showScrollingLines(ParvoxEngine* engine, const std::vector<std::string>& lines, int x, int lastLineStopY);
