#pragma once

#include "display/CoordinateMapping.h"
#include "display/ImageRef.h"
#include "game/screens/EngineState.h"
#include "game/screens/PlayerNotice.h"
#include "game/sound/SoundCue.h"

/// The title screen and main menu: banner, two turning logos, glowing menu keys and the start-up tune.
/// The state is also the mapping that turns its logo.
class StartupState final : public EngineState, public CoordinateMapping
{
public:
    explicit StartupState(ParvoxEngine* engine);

    /// Starts the tune and puts up the glowing menu keys.
    int populateScreen() override;
    /// Draws the banner, the menu labels and the logos as they stand on black.
    void paintStateBackground() override;
    /// Enter, I, C, H, L, O and Esc: the menu actions.
    void keyDown(int keyCode) override;
    /// A tap on a menu row does what the row's key does.
    void tap(int x, int y) override;
    /// Turns the logos by the elapsed game time and stamps them into the background.
    void update(int currentTime) override;
    /// Runs every frame after the glowing keys are painted: why the last L was refused, under the menu.
    void drawOverlayText() override;

    /// Turns the target point about the picture's centre by the logo's angle.
    bool mapTargetPoint(double& x, double& y, const ImageRef& image) override;
    /// The logo's turn about the picture's exact centre, for drawing without a call per pixel.
    bool describeTurn(MappingTurn& turn, const ImageRef& image) override;

    double logoRotation() const { return rotator.rotation; }
    int lastUpdate() const { return lastUpdateTime; }
    const SoundCue& sound() const { return startupSound; }
    const PlayerNotice& notice() const { return loadNotice; }
    /// Stops the menu's sound and deletes its objects, as every way out of the menu does.
    void closeMenu();

private:
    void showLoadRefusal();
    /// Turns the logos in their squares and shows the squares anew.
    void drawLogos();
    /// Draws the logos, turned as they stand, into the background (already open for drawing).
    void stampLogos();

    ImageRef bannerImage;
    ImageRef logoImage;
    CoordinateMappingRotate rotator;
    int lastUpdateTime;
    SoundCue startupSound;
    PlayerNotice loadNotice;
};
