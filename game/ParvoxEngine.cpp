// The game engine itself: the window's identity on the desktop, the settings in force, the pictures decoded
// ahead, and the order in which the game closes down.
#include "game/ParvoxEngine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>

#include <SDL.h>
#include <SDL_image.h>

#include "display/ImageManager.h"
#include "game/screens/EngineState.h"
#include "game/text/Translation.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"

namespace {

constexpr const char* windowClass = "org.parvox.Parvox";
// The virus, the picture the desktop icons are made from; black is its transparent ground.
constexpr const char* windowIconFile = "images/cv1.png";

} // namespace

ParvoxEngine::DesktopEnvironment::DesktopEnvironment()
{
    // SDL has no hint for the window class: it reads these variables when video starts.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
}

ParvoxEngine::ParvoxEngine(const LaunchOptions& options)
    : settingsStore(options.settingsFile), playerFolder(options.playerFolder)
{
    // The audio output was opened by the sound mixer, a member built before this body runs.
    m_settings = settingsStore.read();
    startFullscreen = options.display == LaunchOptions::Display::asSettings
                          ? m_settings.fullscreen
                          : options.display == LaunchOptions::Display::fullscreen;
    applySettings();
    setWaitForScreen(m_settings.vsync);
}

void ParvoxEngine::applySettings()
{
    sounds.setVolumes(m_settings.musicVolume, m_settings.effectsVolume, m_settings.muted);
}

void ParvoxEngine::changeSettings(const GameSettings& changed)
{
    const bool fullscreenChanged = changed.fullscreen != m_settings.fullscreen;
    const bool vsyncChanged = changed.vsync != m_settings.vsync;
    m_settings = changed;
    applySettings();
    if (vsyncChanged) {
        setWaitForScreen(m_settings.vsync);
    }
    if (fullscreenChanged && getWindow() != nullptr && isFullscreen() != m_settings.fullscreen) {
        toggleFullscreen();
    }
    keepSettings();
}

void ParvoxEngine::keepSettings()
{
    FileFailure failure;
    if (settingsStore.write(m_settings, fileReplacer(), failure)) {
        settingsFailure.clear();
        return;
    }
    // Told once a cause: a burst of mute presses on a read-only file says it once, a new cause says it again.
    if (failure.reason == settingsFailure) {
        return;
    }
    settingsFailure = failure.reason;
    std::cerr << fillIn(tr("Settings not kept: {file}: {why}"),
                        {{"file", settingsStore.path()}, {"why", failure.reason}})
              << std::endl;
    settingsNotice = fillIn(tr("Settings not kept: {why}"), {{"why", failure.reason}});
}

std::string ParvoxEngine::takeSettingsNotice()
{
    std::string notice;
    notice.swap(settingsNotice);
    return notice;
}

void ParvoxEngine::toggleMute()
{
    GameSettings changed = m_settings;
    changed.muted = !changed.muted;
    changeSettings(changed);
    requestFullRedraw(); // the options screen shows it
}

ParvoxEngine::~ParvoxEngine()
{
    // The window goes at once, so quitting feels instant; whatever still sounds then fades out before the screens
    // release their cues.
    if (getWindow() != nullptr) {
        SDL_HideWindow(getWindow());
    }
    sounds.fadeOutAll();
    // A game left by closing the window is kept as it stood.
    if (m_runningState) {
        finishRecording("quit");
    }
    // No decoding thread outlives the game.
    if (picturesAskedAhead) {
        ImageManager::getInstance()->stopDecodingAhead();
    }
    // A zoom leaves its filters on the surfaces; they go with the zoom states, so the surfaces fall back to the
    // clip filter for whatever the base engine still does while it closes down.
    foregroundSurface()->setFilter(static_cast<FilterPoints*>(this));
    backgroundSurface()->setFilter(static_cast<FilterPoints*>(this));
    // The states (current one first, then the last created back to the first), the table and the lines are
    // released by the members' destructors in their reverse declaration order; the sound mixer goes last, after
    // every cue has left its channel, and closes the audio output.
}

void ParvoxEngine::createDisplayWindow(const char* caption)
{
    BaseEngine::createDisplayWindow(caption);
    if (!window) {
        return;
    }
    if (startFullscreen && !isFullscreen()) {
        toggleFullscreen();
    }
    const SurfaceHandle icon(IMG_Load(windowIconFile));
    if (!icon) {
        std::printf("Window icon not loaded: %s\n", IMG_GetError());
        return;
    }
    SDL_SetColorKey(icon.get(), SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    SDL_SetWindowIcon(window.get(), icon.get());
}

void ParvoxEngine::refreshScreen()
{
    const bool presenting = isRedrawPending();
    BaseEngine::refreshScreen();
    if (presenting && !picturesAskedAhead) {
        decodePicturesAhead();
    }
}

void ParvoxEngine::decodePicturesAhead()
{
    // The first level's picture first: the zoom that a new game starts with shows it. The mine's picture is kept
    // for the run too, so that laying a mine after the last one went decodes nothing.
    picturesAskedAhead = true;
    std::vector<std::string> pictures{RunningState::backgroundFileName(0), Mine::imageFileName};
    for (int level = 1; level < RunningState::levelCount; ++level) {
        pictures.push_back(RunningState::backgroundFileName(level));
    }
    ImageManager::getInstance()->decodeAhead(pictures);
}
