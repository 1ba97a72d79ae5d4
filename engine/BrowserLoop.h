#pragma once

#include <memory>

class BaseEngine;

/// Hands a started game to the web browser, which calls it once per animation frame (the engine's own loop would
/// never give the page back). When the game ends, the engine is destroyed, `ended` runs and the page is told
/// through its `Module.onGameEnded`, so it can say goodbye. Only in the browser build.
void runInBrowser(std::unique_ptr<BaseEngine> engine, void (*ended)());
