// Level play, per update tick: the ship's flight, missile launches and mines.
#include "gameplay/RunningState.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "game/ParvoxEngine.h"
#include "gameplay/GameTrig.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

constexpr double fullTurn = 6.283185307179586;
constexpr double turnStep = 0.04;
constexpr double thrustImpulse = 16.0;
constexpr int thrustInterval = 50;
constexpr int thrustShownFor = 250;
constexpr int fireInterval = 250;
constexpr int keyFire = ' ';
// A new mine is laid just below and to the right of the ship's corner.
constexpr int mineOffsetX = 25;
constexpr int mineOffsetY = 30;

} // namespace

void RunningState::update(int currentTime)
{
    // A missile strikes with its front point as the last picture showed it, and a picture used to follow every
    // step: the points are taken where the step before left the missiles, wherever a picture is drawn now.
    for (Missile* missile : liveMissiles) {
        missile->takeAim();
    }
    flyShip(currentTime);
    if (engine->isPlayActionHeld(keyFire) && currentTime > lastFireTime + fireInterval) {
        launchMissile(currentTime);
    }
}

void RunningState::flyShip(int currentTime)
{
    if (lastUpdateTime != 0) {
        const double seconds = (currentTime - lastUpdateTime) / 1000.0;
        const double vx = velocityX;
        const double vy = velocityY;
        // The current changes the velocity once per tick, whatever the tick's length.
        velocityX += currentPerLevel[levelIndex][0];
        velocityY += currentPerLevel[levelIndex][1];
        moveShip(seconds, vx, vy);
    }
    lastUpdateTime = currentTime;
    if (thrustShownTime > 0 && currentTime - thrustShownTime > thrustShownFor) {
        thrustShownTime = 0;
        ship->setVisible(true);
        thrustShip->setVisible(false);
        requestShipsRedraw();
    }
    turnShip();
    thrustShipForward(currentTime);
}

void RunningState::moveShip(double seconds, double vx, double vy)
{
    const double width = ship->getDrawWidth();
    const double height = ship->getDrawHeight();
    const double windowW = engine->windowWidth();
    const double windowH = engine->windowHeight();
    double x = ship->getExactX() - vx * seconds;
    double y = ship->getExactY() - vy * seconds;
    // One edge per tick: a ship leaving across a corner wraps its x now and its y on a later tick.
    const bool wraps = x <= -width || y <= -height || x >= windowW || y >= windowH;
    if (x <= -width) {
        x = windowW;
    } else if (y <= -height) {
        y = windowH;
    } else if (x >= windowW) {
        x = -width;
    } else if (y >= windowH) {
        y = -height;
    }
    // The picture moves only when the drawn position does.
    const bool moves = static_cast<int>(x) != static_cast<int>(ship->getExactX()) ||
                       static_cast<int>(y) != static_cast<int>(ship->getExactY());
    if (moves) {
        requestShipsRedraw();
    }
    placeShips(x, y);
    if (wraps) {
        settleShips();
    }
    if (moves) {
        requestShipsRedraw();
    }
}

void RunningState::turnShip()
{
    if (engine->isPlayActionHeld(SDLK_LEFT)) {
        double angle = ship->getRotation() + turnStep;
        if (angle >= fullTurn) {
            angle = 0.0;
        }
        setShipAngle(angle);
    } else if (engine->isPlayActionHeld(SDLK_RIGHT)) {
        double angle = ship->getRotation();
        if (angle == 0.0) {
            angle = fullTurn;
        }
        angle -= turnStep;
        // Turning right past 0 comes round from a full turn, so the angle stays within one turn.
        if (angle < 0.0) {
            angle += fullTurn;
        }
        setShipAngle(angle);
    }
}

void RunningState::thrustShipForward(int currentTime)
{
    if (!engine->isPlayActionHeld(SDLK_UP) || currentTime <= lastThrustTime + thrustInterval) {
        return;
    }
    const double angle = ship->getRotation();
    thrustShip->setRotation(angle);
    velocityX += gameSin(angle) * thrustImpulse;
    velocityY += gameCos(angle) * thrustImpulse;
    ship->setVisible(false);
    thrustShip->setVisible(true);
    requestShipsRedraw();
    thrustShownTime = currentTime;
    lastThrustTime = currentTime;
}

void RunningState::setShipAngle(double angle)
{
    ship->setRotation(angle);
    thrustShip->setRotation(angle);
    requestShipsRedraw();
}

void RunningState::requestShipsRedraw()
{
    // Both sprites share their top-left corner, so one box as large as the larger picture covers whichever is on
    // show, also across a swap or a turn (a turned picture stays within its box).
    ship->requestAreaOnWindow(ship->getDrawLeft(), ship->getDrawTop(),
                              std::max(ship->getDrawWidth(), thrustShip->getDrawWidth()),
                              std::max(ship->getDrawHeight(), thrustShip->getDrawHeight()));
    // Between steps a sprite was last painted part way behind where it is.
    ship->requestPaintedAreaRedraw();
    thrustShip->requestPaintedAreaRedraw();
}

void RunningState::placeShips(double x, double y)
{
    ship->moveTo(x, y);
    thrustShip->moveTo(x, y);
}

void RunningState::settleShips()
{
    ship->settleMotion();
    thrustShip->settleMotion();
}

void RunningState::resetShip()
{
    requestShipsRedraw();
    placeShips(shipStartX, shipStartY);
    ship->setRotation(0.0);
    thrustShip->setRotation(0.0);
    ship->setVisible(true);
    thrustShip->setVisible(false);
    settleShips();
    requestShipsRedraw();
    velocityX = 0.0;
    velocityY = 0.0;
    lastUpdateTime = 0;
    thrustShownTime = 0;
    lastThrustTime = 0;
    lastFireTime = 0;
}

void RunningState::launchMissile(int currentTime)
{
    missileSound.restart();
    auto* missile = new Missile(ship->getRotation(), this, engine, ship->getPosX(), ship->getPosY(),
                                ship->getDrawWidth(), ship->getDrawHeight());
    liveMissiles.push_back(missile);
    engine->addObject(missile);
    missile->requestShownAreaRedraw();
    addToEveryVirus(missile);
    lastFireTime = currentTime;
}

void RunningState::layMine()
{
    mineDropSound.play();
    auto* mine = new Mine(this, engine, Mine::imageFileName, ship->getPosX() + mineOffsetX,
                          ship->getPosY() + mineOffsetY, true, 0, true, true, true);
    liveMines.push_back(mine);
    // Under the ship: take the ships out, add the mine, put the ships back on top.
    removeShipsFromEngine();
    engine->addObject(mine);
    addShipsToEngine();
    engine->markObjectsChanged();
    mine->requestShownAreaRedraw();
    --minesLeft;
    addToEveryVirus(mine);
}
